// The mesh builders: counts, unit normals, texture coordinates in 0..1, and front faces
// pointing outwards (clockwise seen from outside); a drawn mesh is also collider data.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/graphics/Mesh.h"

using namespace fg;

namespace {

struct BuilderCase {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> build;
    size_t vertices;
    size_t triangles;
    bool closed;  // a solid around the origin
};

const BuilderCase kBuilders[] = {
    {"box",
     [] {
         return Mesh::box({2, 1, 4});
     },
     24, 12, true},
    {"plane", [] { return Mesh::plane(10, 6, 4, 3); }, 5 * 4, 2 * 4 * 3, false},
    {"cylinder", [] { return Mesh::cylinder(0.5f, 2, 12); }, 2 * 13 + 2 * 13, 2 * 12 + 2 * 12,
     true},
    // Each of the two pole rings loses one triangle per segment.
    {"sphere", [] { return Mesh::sphere(1.5f, 10, 6); }, 11 * 7, 10 * 6 * 2 - 2 * 10, true},
    {"quad", [] { return Mesh::quad(2); }, 4, 2, false},
};

}  // namespace

TEST(MeshTest, BuildersMakeValidMeshesFacingOutwards) {
    for (const BuilderCase& c : kBuilders) {
        SCOPED_TRACE(c.name);
        auto m = c.build();
        ASSERT_TRUE(m->valid());
        EXPECT_EQ(m->vertexCount(), c.vertices);
        EXPECT_EQ(m->triangleCount(), c.triangles);
        for (Vec3 n : m->normals) {
            EXPECT_NEAR(n.length(), 1.0f, 1e-4f);
        }
        for (Vec2 uv : m->uvs) {
            EXPECT_GE(uv.x, 0.0f);
            EXPECT_LE(uv.x, 1.0f);
            EXPECT_GE(uv.y, 0.0f);
            EXPECT_LE(uv.y, 1.0f);
        }
        int outward = 0;
        for (size_t t = 0; t < m->indices.size(); t += 3) {
            Vec3 a = m->positions[m->indices[t]];
            Vec3 b = m->positions[m->indices[t + 1]];
            Vec3 cc = m->positions[m->indices[t + 2]];
            Vec3 face = cross(b - a, cc - a);
            ASSERT_GT(face.length(), 1e-6f) << "degenerate triangle " << t / 3;
            Vec3 n = m->normals[m->indices[t]] + m->normals[m->indices[t + 1]] +
                     m->normals[m->indices[t + 2]];
            // The winding agrees with the normals, and on solids both point away from the
            // centre.
            EXPECT_GT(dot(face, n), 0) << "triangle " << t / 3;
            if (c.closed) {
                outward += dot(face, (a + b + cc) * (1.0f / 3)) > 0;
            }
        }
        if (c.closed) {
            EXPECT_EQ(static_cast<size_t>(outward), m->triangleCount());
        }
    }
}

TEST(MeshTest, BoxAndPlaneHaveTheirSizeAndTextureLayout) {
    Vec3 lo, hi;
    Mesh::box({2, 1, 4})->bounds(lo, hi);
    EXPECT_EQ(lo, (Vec3{-1, -0.5f, -2}));
    EXPECT_EQ(hi, (Vec3{1, 0.5f, 2}));

    auto p = Mesh::plane(10, 6, 4, 3);
    p->bounds(lo, hi);
    EXPECT_EQ(lo, (Vec3{-5, 0, -3}));
    EXPECT_EQ(hi, (Vec3{5, 0, 3}));
    // u runs along +X and v along +Z, 0 at the low edge and 1 at the high one.
    for (size_t i = 0; i < p->vertexCount(); ++i) {
        Vec3 pos = p->positions[i];
        Vec2 uv = p->uvs[i];
        EXPECT_NEAR(uv.x, (pos.x + 5) / 10, 1e-5f);
        EXPECT_NEAR(uv.y, (pos.z + 3) / 6, 1e-5f);
        EXPECT_EQ(p->normals[i], Vec3::up());
    }
}

TEST(MeshTest, RecalculatedNormalsFollowTheTriangles) {
    auto p = Mesh::plane(2, 2, 2, 2);
    for (Vec3& n : p->normals) {
        n = {1, 0, 0};
    }
    uint64_t v = p->version();
    p->recalculateNormals();
    EXPECT_GT(p->version(), v);
    for (Vec3 n : p->normals) {
        EXPECT_NEAR(n.y, 1.0f, 1e-5f);
    }
    auto s = Mesh::sphere(1, 16, 12);
    auto copy = std::make_shared<Mesh>(*s);
    copy->recalculateNormals();
    for (size_t i = 0; i < s->normals.size(); ++i) {
        // Smooth normals of a sphere point away from its centre, as the builder's do.
        EXPECT_GT(dot(copy->normals[i], s->normals[i]), 0.95f) << i;
    }
    EXPECT_NE(copy->uid(), s->uid());
}

TEST(MeshTest, SubMeshesAndValidity) {
    auto m = Mesh::box();
    EXPECT_EQ(m->subMeshCount(), 1);
    EXPECT_EQ(m->subMesh(0).indexCount, 36u);
    EXPECT_EQ(m->subMesh(1).indexCount, 0u);
    m->submeshes = {{0, 18}, {18, 18}};
    EXPECT_TRUE(m->valid());
    EXPECT_EQ(m->subMeshCount(), 2);
    EXPECT_EQ(m->subMesh(1).indexStart, 18u);
    // The same object serves a mesh collider, which reads MeshData.
    std::shared_ptr<const MeshData> collider = m;
    EXPECT_EQ(collider->triangleCount(), 12u);
    m->submeshes.push_back({30, 12});  // runs past the index list
    EXPECT_FALSE(m->valid());
    m->submeshes.pop_back();
    m->indices.push_back(99);
    m->indices.push_back(0);
    m->indices.push_back(1);
    EXPECT_FALSE(m->valid());  // an index past the vertices
}
