// Coarser forms of a piece of ground: fewer triangles, covering the same ground with no hole,
// meeting the neighbours on the same edges, and never rising over the true ground by more
// than a road lying on it is raised, however bumpy the hills.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "render/GroundDetail.h"

using namespace fg;

namespace {

/// A square piece of a heightfield `cells` x `cells` of 2 m, its corner at `origin`, wound
/// to face up.
struct Piece {
    std::vector<GroundVertex> vertices;
    std::vector<uint32_t> triangles;
};

float hills(float x, float z) {
    return 3 * std::sin(x * 0.05f) * std::cos(z * 0.04f) + 0.4f * std::sin(x * 0.31f + z * 0.17f);
}

Piece piece(int cells, Vec3 origin, float (*height)(float, float)) {
    Piece p;
    const float spacing = 2;
    for (int j = 0; j <= cells; ++j) {
        for (int i = 0; i <= cells; ++i) {
            const float x = origin.x + static_cast<float>(i) * spacing;
            const float z = origin.z + static_cast<float>(j) * spacing;
            p.vertices.push_back({{x, height(x, z), z}, Vec3::up(), {x / 24, z / 24}});
        }
    }
    auto at = [&](int i, int j) { return static_cast<uint32_t>(j * (cells + 1) + i); };
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            p.triangles.insert(p.triangles.end(), {at(i, j), at(i, j + 1), at(i + 1, j)});
            p.triangles.insert(p.triangles.end(), {at(i + 1, j), at(i, j + 1), at(i + 1, j + 1)});
        }
    }
    return p;
}

Vec3 positionOf(const Piece& p, const GroundForm& f, uint32_t i) {
    const auto n = static_cast<uint32_t>(p.vertices.size());
    return i < n ? p.vertices[i].position : f.vertices[i - n].position;
}

/// Area the form covers on the ground's plane.
double area(const Piece& p, const GroundForm& f) {
    double a = 0;
    for (size_t t = 0; t + 2 < f.indices.size(); t += 3) {
        const Vec3 u = positionOf(p, f, f.indices[t]);
        const Vec3 v = positionOf(p, f, f.indices[t + 1]);
        const Vec3 w = positionOf(p, f, f.indices[t + 2]);
        a += std::fabs(static_cast<double>((v.x - u.x) * (w.z - u.z) - (w.x - u.x) * (v.z - u.z))) /
             2;
    }
    return a;
}

/// The edges only one triangle has, as positions rounded to the centimetre.
std::set<std::pair<std::pair<int, int>, std::pair<int, int>>> outline(const Piece& p,
                                                                      const GroundForm& f) {
    std::map<std::pair<std::pair<int, int>, std::pair<int, int>>, int> count;
    auto key = [](Vec3 v) {
        return std::pair<int, int>{static_cast<int>(std::lround(v.x * 100)),
                                   static_cast<int>(std::lround(v.z * 100))};
    };
    for (size_t t = 0; t + 2 < f.indices.size(); t += 3) {
        for (int k = 0; k < 3; ++k) {
            auto a = key(positionOf(p, f, f.indices[t + static_cast<size_t>(k)]));
            auto b = key(positionOf(p, f, f.indices[t + static_cast<size_t>((k + 1) % 3)]));
            ++count[{std::min(a, b), std::max(a, b)}];
        }
    }
    std::set<std::pair<std::pair<int, int>, std::pair<int, int>>> out;
    for (const auto& [e, n] : count) {
        if (n == 1) {
            out.insert(e);
        }
    }
    return out;
}

/// Height of the form over the ground's plane at (x, z), or NAN off it.
float heightAt(const Piece& p, const GroundForm& f, float x, float z) {
    for (size_t t = 0; t + 2 < f.indices.size(); t += 3) {
        const Vec3 a = positionOf(p, f, f.indices[t]);
        const Vec3 b = positionOf(p, f, f.indices[t + 1]);
        const Vec3 c = positionOf(p, f, f.indices[t + 2]);
        const float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
        const float wa = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / d;
        const float wb = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
        const float wc = 1 - wa - wb;
        if (wa >= -1e-4f && wb >= -1e-4f && wc >= -1e-4f) {
            return wa * a.y + wb * b.y + wc * c.y;
        }
    }
    return NAN;
}

TEST(GroundDetailTest, CoarserFormsOfHillsHaveFewerTrianglesAndCoverTheSameGround) {
    const Piece p = piece(24, {96, 0, 48}, hills);  // one 48 m square of a farm's hills
    const std::vector<GroundForm> forms = groundForms(p.vertices, p.triangles, 3);
    ASSERT_GE(forms.size(), 3u) << "at least two coarser forms";
    EXPECT_EQ(forms[0].indices, p.triangles) << "the first form is the piece itself";
    EXPECT_EQ(forms[0].error, 0);
    const double full = area(p, forms[0]);
    EXPECT_NEAR(full, 48.0 * 48.0, 1e-3);
    const auto edges = outline(p, forms[0]);
    for (size_t k = 1; k < forms.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_LT(forms[k].indices.size(), forms[k - 1].indices.size() * 7 / 10);
        EXPECT_GT(forms[k].error, forms[k - 1].error) << "coarser, farther off";
        EXPECT_NEAR(area(p, forms[k]), full, full * 1e-4) << "no hole, no overlap";
        EXPECT_EQ(outline(p, forms[k]), edges) << "it meets its neighbours on the same edges";
    }
}

TEST(GroundDetailTest, NoFormRisesOverTheTrueGroundWhereARoadCouldLie) {
    const Piece p = piece(24, {-48, 0, 0}, hills);
    const std::vector<GroundForm> forms = groundForms(p.vertices, p.triangles, 3);
    // A road lies 4 cm over the true ground: sampled across the piece between its vertices,
    // every form stays under it, and off the true ground by no more than it says.
    for (size_t k = 1; k < forms.size(); ++k) {
        SCOPED_TRACE(k);
        float highest = -1e9f, farthest = 0;
        for (float z = 0.3f; z < 48; z += 0.7f) {
            for (float x = -47.7f; x < 0; x += 0.7f) {
                const float form = heightAt(p, forms[k], x, z);
                const float truth = heightAt(p, forms[0], x, z);
                ASSERT_FALSE(std::isnan(form)) << x << "," << z;
                highest = std::max(highest, form - truth);
                farthest = std::max(farthest, std::fabs(form - truth));
            }
        }
        EXPECT_LT(highest, 0.04f) << "a road 4 cm up stays in sight";
        EXPECT_LE(farthest, forms[k].error + 1e-3f);
    }
}

TEST(GroundDetailTest, FlatGroundNeedsNoneOfItsInnerVertices) {
    const Piece p = piece(24, {0, 0, 0}, [](float, float) { return 0.0f; });
    const std::vector<GroundForm> forms = groundForms(p.vertices, p.triangles, 3);
    ASSERT_GE(forms.size(), 3u) << "at least two coarser forms";
    EXPECT_EQ(forms.back().error, 0) << "flat stays flat";
    // The edge vertices stay (96 round a 24 x 24 piece); what is inside goes.
    EXPECT_LT(forms.back().indices.size() / 3, 260u);
    EXPECT_GT(p.triangles.size() / 3, 1150u);
}

TEST(GroundDetailTest, ASmallPieceIsLeftAsItIs) {
    const Piece p = piece(3, {0, 0, 0}, hills);
    EXPECT_EQ(groundForms(p.vertices, p.triangles, 3).size(), 1u);
}

}  // namespace
