/*
 * Builds triangle meshes in plain vectors and answers questions about them. plane() and box()
 * write positions, normals, uvs and indices together, one normal and one uv per position, so their
 * results meet the rules that valid() tests. uvAt() follows the index list to three uvs and blends
 * them.
 */
#include "platform/graphics/MeshData.h"

#include <algorithm>

namespace fg {

bool MeshData::valid() const {
    if (indices.size() % 3 != 0) {
        return false;
    }
    if ((!normals.empty() && normals.size() != positions.size()) ||
        (!uvs.empty() && uvs.size() != positions.size())) {
        return false;
    }
    // Strictly below the vertex count: with 4 positions the largest index allowed is 3. An empty
    // index list passes.
    return std::all_of(indices.begin(), indices.end(),
                       [n = positions.size()](uint32_t i) { return i < n; });
}

Vec2 MeshData::uvAt(int triangle, Vec3 w) const {
    if (uvs.empty() || triangle < 0 || static_cast<size_t>(triangle) >= triangleCount()) {
        return {};
    }
    // Only the triangle number is checked above; the indices themselves are taken as they are, so
    // the mesh has to satisfy valid() first.
    const size_t base = static_cast<size_t>(triangle) * 3;
    Vec2 a = uvs[indices[base]];
    Vec2 b = uvs[indices[base + 1]];
    Vec2 c = uvs[indices[base + 2]];
    return {a.x * w.x + b.x * w.y + c.x * w.z, a.y * w.x + b.y * w.y + c.y * w.z};
}

MeshData MeshData::plane(float sizeX, float sizeZ, int segmentsX, int segmentsZ) {
    // At least one segment per axis, which also keeps the divisions below away from zero.
    const int nx = std::max(1, segmentsX);
    const int nz = std::max(1, segmentsZ);
    MeshData m;
    for (int j = 0; j <= nz; ++j) {
        for (int i = 0; i <= nx; ++i) {
            float u = static_cast<float>(i) / static_cast<float>(nx);
            float v = static_cast<float>(j) / static_cast<float>(nz);
            m.positions.push_back({(u - 0.5f) * sizeX, 0, (v - 0.5f) * sizeZ});
            m.normals.push_back(Vec3::up());
            m.uvs.push_back({u, v});
        }
    }
    // Rows hold nx + 1 vertices, one more than the segments: with nx = 2, at(1, 1) is 1 * 3 + 1 =
    // 4.
    const auto at = [nx](int i, int j) { return static_cast<uint32_t>(j * (nx + 1) + i); };
    for (int j = 0; j < nz; ++j) {
        for (int i = 0; i < nx; ++i) {
            // cross((0,0,1), (1,0,0)) = +Y, so these corners face up.
            m.indices.insert(m.indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j)});
            m.indices.insert(m.indices.end(), {at(i + 1, j), at(i, j + 1), at(i + 1, j + 1)});
        }
    }
    return m;
}

MeshData MeshData::box(Vec3 size) {
    MeshData m;
    const Vec3 h = size * 0.5f;
    // Each face: its outward normal n and in-plane axes u, v with cross(u, v) = n.
    struct Face {
        Vec3 n, u, v;
    };
    const Face faces[6] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const Face& f : faces) {
        // Each face gets four vertices of its own, because corners shared between faces would need
        // several normals and uvs. The box ends up with 24 vertices and 36 indices.
        const uint32_t base = static_cast<uint32_t>(m.positions.size());
        const Vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (Vec2 c : corners) {
            // Maps a corner from 0..1 to -1..1 along both axes, giving a corner of a cube two
            // units wide; scaling by the half size h then fits it to the box.
            Vec3 p = f.n + f.u * (c.x * 2 - 1) + f.v * (c.y * 2 - 1);
            m.positions.push_back(scale(p, h));
            m.normals.push_back(f.n);
            m.uvs.push_back(c);
        }
        // cross(u, v) = n for every face, so corners 0, 1, 2 already face outward.
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return m;
}

}  // namespace fg
