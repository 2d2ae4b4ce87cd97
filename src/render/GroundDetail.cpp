#include "render/GroundDetail.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace fg {

namespace {

// A coarser form is kept only when it drops at least this share of the triangles.
constexpr float kWorthKeeping = 0.7f;
// Lowered a centimetre below what it would otherwise cut into.
constexpr float kClearance = 0.01f;

int64_t cellKey(int x, int z) {
    return (static_cast<int64_t>(x) << 32) ^ static_cast<int64_t>(static_cast<uint32_t>(z));
}

/// Triangles (positions in xz) and the point: its weights on the corners, or false when
/// it lies outside.
bool weights(Vec3 a, Vec3 b, Vec3 c, Vec3 p, float& wa, float& wb, float& wc) {
    const float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
    if (std::fabs(d) < 1e-12f) {
        return false;
    }
    wa = ((b.z - c.z) * (p.x - c.x) + (c.x - b.x) * (p.z - c.z)) / d;
    wb = ((c.z - a.z) * (p.x - c.x) + (a.x - c.x) * (p.z - c.z)) / d;
    wc = 1 - wa - wb;
    const float e = -1e-4f;
    return wa >= e && wb >= e && wc >= e;
}

/// The edges of `indices` that only one triangle has, as they run in it.
std::vector<std::pair<uint32_t, uint32_t>> openEdges(const std::vector<uint32_t>& indices) {
    std::map<std::pair<uint32_t, uint32_t>, int> count;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        for (int k = 0; k < 3; ++k) {
            uint32_t a = indices[i + static_cast<size_t>(k)];
            uint32_t b = indices[i + static_cast<size_t>((k + 1) % 3)];
            ++count[{std::min(a, b), std::max(a, b)}];
        }
    }
    std::vector<std::pair<uint32_t, uint32_t>> out;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        for (int k = 0; k < 3; ++k) {
            uint32_t a = indices[i + static_cast<size_t>(k)];
            uint32_t b = indices[i + static_cast<size_t>((k + 1) % 3)];
            if (count[{std::min(a, b), std::max(a, b)}] == 1) {
                out.push_back({a, b});
            }
        }
    }
    return out;
}

}  // namespace

std::vector<GroundForm> groundForms(const std::vector<GroundVertex>& vertices,
                                    const std::vector<uint32_t>& triangles, int coarser) {
    std::vector<GroundForm> forms(1);
    forms[0].indices = triangles;
    const uint32_t n = static_cast<uint32_t>(vertices.size());
    if (triangles.size() < 3 * 32 || n == 0) {
        return forms;
    }
    // The piece's own spacing: the middle length of its edges across the ground.
    std::vector<float> lengths;
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const Vec3 a = vertices[triangles[i]].position;
        const Vec3 b = vertices[triangles[i + 1]].position;
        lengths.push_back(std::hypot(b.x - a.x, b.z - a.z));
    }
    std::nth_element(lengths.begin(),
                     lengths.begin() + static_cast<std::ptrdiff_t>(lengths.size() / 2),
                     lengths.end());
    const float spacing = lengths[lengths.size() / 2];
    if (!(spacing > 1e-3f)) {
        return forms;
    }

    // The vertices on the piece's edges stay where they are in every form, so the piece meets
    // its neighbours (drawn in any form) edge to edge, without a gap.
    std::vector<bool> edge(n, false);
    for (auto [a, b] : openEdges(triangles)) {
        edge[a] = edge[b] = true;
    }
    size_t previous = triangles.size();
    for (int level = 1; level <= coarser; ++level) {
        const float s = spacing * static_cast<float>(1 << level);
        // One vertex stands for each square: the one nearest its middle.
        std::unordered_map<int64_t, uint32_t> rep;
        std::vector<uint32_t> standsFor(n);
        for (uint32_t v = 0; v < n; ++v) {
            if (edge[v]) {
                continue;
            }
            const Vec3 p = vertices[v].position;
            const int cx = static_cast<int>(std::floor(p.x / s));
            const int cz = static_cast<int>(std::floor(p.z / s));
            const float mx = (static_cast<float>(cx) + 0.5f) * s;
            const float mz = (static_cast<float>(cz) + 0.5f) * s;
            auto [it, fresh] = rep.try_emplace(cellKey(cx, cz), v);
            if (!fresh) {
                const Vec3 q = vertices[it->second].position;
                if (std::hypot(p.x - mx, p.z - mz) < std::hypot(q.x - mx, q.z - mz)) {
                    it->second = v;
                }
            }
        }
        for (uint32_t v = 0; v < n; ++v) {
            const Vec3 p = vertices[v].position;
            standsFor[v] = edge[v] ? v
                                   : rep[cellKey(static_cast<int>(std::floor(p.x / s)),
                                                 static_cast<int>(std::floor(p.z / s)))];
        }
        // The triangles between those vertices, once each, still facing up.
        std::vector<uint32_t> coarse;
        std::unordered_set<uint64_t> seen;
        for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
            const uint32_t a = standsFor[triangles[i]];
            const uint32_t b = standsFor[triangles[i + 1]];
            const uint32_t c = standsFor[triangles[i + 2]];
            if (a == b || b == c || a == c) {
                continue;
            }
            const Vec3 pa = vertices[a].position, pb = vertices[b].position,
                       pc = vertices[c].position;
            if (cross(pb - pa, pc - pa).y <= 0) {
                continue;
            }
            uint32_t k[3] = {a, b, c};
            std::sort(k, k + 3);
            const uint64_t key = (static_cast<uint64_t>(k[0]) << 42) ^
                                 (static_cast<uint64_t>(k[1]) << 21) ^ static_cast<uint64_t>(k[2]);
            if (seen.insert(key).second) {
                coarse.insert(coarse.end(), {a, b, c});
            }
        }
        if (coarse.empty() ||
            static_cast<float>(coarse.size()) > kWorthKeeping * static_cast<float>(previous)) {
            break;
        }
        previous = coarse.size();

        // How far the coarse surface stands off the true one at each true vertex; where it
        // would rise over it, its corners go down by as much.
        std::unordered_map<int64_t, std::vector<uint32_t>> byCell;  // coarse triangles
        for (uint32_t t = 0; t < coarse.size() / 3; ++t) {
            float x0 = 1e30f, z0 = 1e30f, x1 = -1e30f, z1 = -1e30f;
            for (int k = 0; k < 3; ++k) {
                const Vec3 p = vertices[coarse[t * 3 + static_cast<uint32_t>(k)]].position;
                x0 = std::min(x0, p.x);
                z0 = std::min(z0, p.z);
                x1 = std::max(x1, p.x);
                z1 = std::max(z1, p.z);
            }
            for (int cx = static_cast<int>(std::floor(x0 / s));
                 cx <= static_cast<int>(std::floor(x1 / s)); ++cx) {
                for (int cz = static_cast<int>(std::floor(z0 / s));
                     cz <= static_cast<int>(std::floor(z1 / s)); ++cz) {
                    byCell[cellKey(cx, cz)].push_back(t);
                }
            }
        }
        // Only corners inside the piece can go down; where a triangle would rise over a true
        // vertex, they go down by as much as their share of that point needs.
        std::unordered_map<uint32_t, float> lower;
        float error = 0;
        float stuck = 0;  // what no corner can take away (a triangle of edge vertices)
        for (uint32_t v = 0; v < n; ++v) {
            const Vec3 p = vertices[v].position;
            auto it = byCell.find(cellKey(static_cast<int>(std::floor(p.x / s)),
                                          static_cast<int>(std::floor(p.z / s))));
            if (it == byCell.end()) {
                continue;
            }
            for (uint32_t t : it->second) {
                const uint32_t c3[3] = {coarse[t * 3], coarse[t * 3 + 1], coarse[t * 3 + 2]};
                float w[3] = {};
                if (!weights(vertices[c3[0]].position, vertices[c3[1]].position,
                             vertices[c3[2]].position, p, w[0], w[1], w[2])) {
                    continue;
                }
                float off = -p.y;
                for (int k = 0; k < 3; ++k) {
                    off += w[k] * vertices[c3[k]].position.y;
                }
                error = std::max(error, std::fabs(off));
                if (off <= 0) {
                    continue;
                }
                float movable = 0;
                for (int k = 0; k < 3; ++k) {
                    movable += edge[c3[k]] ? 0 : std::max(w[k], 0.0f);
                }
                if (movable < 0.05f) {
                    stuck = std::max(stuck, off);
                    continue;
                }
                for (int k = 0; k < 3; ++k) {
                    if (!edge[c3[k]]) {
                        float& l = lower[c3[k]];
                        l = std::max(l, std::min(off / movable + kClearance, 4 * error + 1));
                    }
                }
            }
        }
        GroundForm form;
        float deepest = 0;
        std::unordered_map<uint32_t, uint32_t> own;
        for (uint32_t& i : coarse) {
            auto [it, fresh] = own.try_emplace(i, n + static_cast<uint32_t>(form.vertices.size()));
            if (fresh) {
                GroundVertex g = vertices[i];
                auto l = lower.find(i);
                if (l != lower.end()) {
                    g.position.y -= l->second;
                    deepest = std::max(deepest, l->second);
                }
                form.vertices.push_back(g);
            }
            i = it->second;
        }
        form.indices = std::move(coarse);
        form.error = error + deepest + stuck;
        forms.push_back(std::move(form));
    }

    return forms;
}

}  // namespace fg
