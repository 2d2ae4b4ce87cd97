// Models built from solids: every solid is closed and faces outwards (its signed volume is
// its real volume, also under a mirroring placement), lands where its placement puts it,
// and goes into the sub-mesh of its material slot.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshBuilder.h"

using namespace fg;

namespace {

/// The volume a closed mesh wound outwards encloses (negative when wound inwards), from
/// the tetrahedra its triangles make with the origin.
double signedVolume(const Mesh& m, SubMesh range) {
    double v = 0;
    for (uint32_t t = range.indexStart; t < range.indexStart + range.indexCount; t += 3) {
        const Vec3 a = m.positions[m.indices[t]];
        const Vec3 b = m.positions[m.indices[t + 1]];
        const Vec3 c = m.positions[m.indices[t + 2]];
        v += static_cast<double>(dot(a, cross(b, c))) / 6.0;
    }
    return v;
}

double signedVolume(const Mesh& m) {
    return signedVolume(m, {0, static_cast<uint32_t>(m.indices.size())});
}

/// Area of a regular polygon of `n` corners on a circle of radius r.
double polygon(double r, int n) {
    return 0.5 * n * r * r * std::sin(2 * 3.14159265358979 / n);
}

struct SolidCase {
    const char* name;
    std::function<void(MeshBuilder&)> add;
    double volume;
    double tolerance;  // relative
};

const double kBevelVolume = [] {
    // A 2 x 1 x 3 box with edges cut by 0.2: twelve prisms along the edges and eight
    // corners (five sixths of a corner cube each) go.
    const double b = 0.2, x = 2, y = 1, z = 3;
    return x * y * z - b * b / 2 * 4 * ((x - 2 * b) + (y - 2 * b) + (z - 2 * b)) -
           8 * (5.0 / 6.0) * b * b * b;
}();

const SolidCase kSolids[] = {
    {"box",
     [](MeshBuilder& b) {
         b.box({1, 2, 3}, {2, 1, 3});
     },
     6, 1e-5},
    {"bevelled box",
     [](MeshBuilder& b) {
         b.bevelBox({0, 0, 0}, {2, 1, 3}, 0.2f);
     },
     kBevelVolume, 1e-4},
    {"cylinder along a slant",
     [](MeshBuilder& b) {
         b.cylinder({0, 0, 0}, {1, 2, 2}, 0.5f, 0.5f, 16);
     },
     polygon(0.5, 16) * 3, 1e-4},
    {"cone",
     [](MeshBuilder& b) {
         b.cylinder({0, 0, 0}, {0, 3, 0}, 1, 0, 24);
     },
     polygon(1, 24) * 3 / 3, 1e-4},
    {"frustum",
     [](MeshBuilder& b) {
         b.cylinder({0, 1, 0}, {0, 3, 0}, 1, 0.5f, 20);
     },
     2.0 / 3 * (polygon(1, 20) + polygon(0.5, 20) + std::sqrt(polygon(1, 20) * polygon(0.5, 20))),
     1e-4},
    {"ellipsoid",
     [](MeshBuilder& b) {
         b.sphere({0, 0, 0}, {1, 2, 0.5f}, 32, 24);
     },
     4.0 / 3 * 3.14159265 * 1 * 2 * 0.5, 0.03},
    {"lathe, a silo with a cone roof",
     [](MeshBuilder& b) {
         b.lathe({{2, 0}, {2, 6}, {0, 8}}, 24);
     },
     polygon(2, 24) * 6 + polygon(2, 24) * 2 / 3, 1e-4},
    {"lathe of a closed profile without caps, a ring",
     [](MeshBuilder& b) {
         b.lathe({{1, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 0}}, 20, false, false);
     },
     polygon(2, 20) - polygon(1, 20), 1e-4},
    {"extruded L outline",
     [](MeshBuilder& b) {
         b.extrude({{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 2}, {0, 2}}, 0.5f);
     },
     4 * 0.5, 1e-5},
    {"extruded outline wound the other way",
     [](MeshBuilder& b) {
         b.extrude({{0, 0}, {0, 2}, {1, 2}, {1, 1}, {3, 1}, {3, 0}}, 0.5f);
     },
     4 * 0.5, 1e-5},
    {"mirrored box",
     [](MeshBuilder& b) {
         b.push({0, 0, 0}, Quat::identity(), {-1, 1, 1});
         b.box({1, 0, 0}, {1, 2, 3});
         b.pop();
     },
     6, 1e-5},
    {"scaled and turned bevelled box",
     [](MeshBuilder& b) {
         b.push({5, 0, 0}, Quat::euler(30, 40, 50), {2, 2, 2});
         b.bevelBox({0, 0, 0}, {2, 1, 3}, 0.2f);
         b.pop();
     },
     kBevelVolume * 8, 1e-4},
};

}  // namespace

TEST(MeshBuilderTest, SolidsAreClosedAndFaceOutwards) {
    for (const SolidCase& c : kSolids) {
        SCOPED_TRACE(c.name);
        MeshBuilder b;
        c.add(b);
        auto m = b.build(c.name);
        ASSERT_TRUE(m->valid());
        EXPECT_NEAR(signedVolume(*m), c.volume, std::fabs(c.volume) * c.tolerance);
        for (Vec3 n : m->normals) {
            EXPECT_NEAR(n.length(), 1.0f, 1e-4f);
        }
        // Each vertex normal leans out of the solid's own faces, not into them.
        int against = 0;
        for (size_t t = 0; t < m->indices.size(); t += 3) {
            const Vec3 a = m->positions[m->indices[t]];
            const Vec3 face =
                cross(m->positions[m->indices[t + 1]] - a, m->positions[m->indices[t + 2]] - a);
            for (int k = 0; k < 3; ++k) {
                against += dot(face, m->normals[m->indices[t + static_cast<size_t>(k)]]) < 0;
            }
        }
        EXPECT_EQ(against, 0);
    }
}

TEST(MeshBuilderTest, PlacementsNestAndPopBack) {
    MeshBuilder b;
    b.push({10, 0, 0});
    b.push({0, 5, 0}, Quat::euler(0, 90, 0));
    b.box({0, 0, 1}, {0.2f, 0.2f, 0.2f});  // turned: +z becomes +x
    b.pop();
    b.box({0, 0, 0}, {1, 1, 1});
    b.pop();
    b.pop();  // one too many changes nothing
    b.box({-3, 0, 0}, {1, 1, 1});
    auto m = b.build("placed");
    Vec3 lo, hi;
    m->bounds(lo, hi);
    EXPECT_NEAR(lo.x, -3.5f, 1e-4f);
    EXPECT_NEAR(hi.x, 11.1f, 1e-4f);
    EXPECT_NEAR(hi.y, 5.1f, 1e-4f);
    // The turned box sits at x = 11, y = 5, z = 0.
    bool found = false;
    for (Vec3 p : m->positions) {
        found |= std::fabs(p.x - 11.1f) < 1e-4f && std::fabs(p.y - 5.1f) < 1e-4f &&
                 std::fabs(p.z - 0.1f) < 1e-4f;
    }
    EXPECT_TRUE(found);
}

TEST(MeshBuilderTest, SlotsBecomeSubMeshesInOrder) {
    MeshBuilder b;
    b.slot(2).box({0, 0, 0}, {1, 1, 1});
    b.slot(0).cylinder({0, 0, 0}, {0, 1, 0}, 0.5f, 0.5f, 8);
    b.slot(2).box({3, 0, 0}, {2, 1, 1});
    auto m = b.build("slots");
    ASSERT_EQ(m->subMeshCount(), 3);
    EXPECT_EQ(m->subMesh(1).indexCount, 0u) << "an unused slot keeps its place, empty";
    EXPECT_EQ(m->subMesh(2).indexCount, 2u * 12 * 3);
    EXPECT_NEAR(signedVolume(*m, m->subMesh(2)), 1 + 2, 1e-4);
    EXPECT_NEAR(signedVolume(*m, m->subMesh(0)), polygon(0.5, 8), 1e-4);
    EXPECT_EQ(b.triangleCount(), m->triangleCount());

    MeshBuilder one;
    one.box({0, 0, 0}, {1, 1, 1});
    EXPECT_EQ(one.build("one")->subMeshCount(), 1);
    EXPECT_TRUE(MeshBuilder().empty());
}

TEST(MeshBuilderTest, DegenerateInputMakesNothingRatherThanBrokenTriangles) {
    MeshBuilder b;
    b.cylinder({1, 1, 1}, {1, 1, 1}, 1, 1, 8);       // no length
    b.cylinder({0, 0, 0}, {0, 1, 0}, 0, 0, 8);       // no radius
    b.lathe({{1, 0}}, 8);                            // one point
    b.extrude({{0, 0}, {1, 0}}, 1);                  // two points
    b.extrude({{0, 0}, {1, 1}, {1, 0}, {0, 1}}, 1);  // crosses itself: sides only, no bad caps
    auto m = b.build("degenerate");
    EXPECT_TRUE(m->valid());
    for (size_t t = 0; t < m->indices.size(); t += 3) {
        const Vec3 a = m->positions[m->indices[t]];
        EXPECT_GT(cross(m->positions[m->indices[t + 1]] - a, m->positions[m->indices[t + 2]] - a)
                      .sqrLength(),
                  0);
    }
}
