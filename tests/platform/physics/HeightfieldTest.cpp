// Ground shaped by heights: the grid's surface as the mesh draws it and as the physics world
// collides with it, ray hits with their texture coordinates, and things resting and driving
// on it.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Heightfield.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWheel.h"
#include "platform/physics/PhysicsWorld.h"

using namespace fg;

namespace {

/// Rolling ground: 41 x 31 samples 2 m apart, heights up to about 1.5 m.
std::shared_ptr<Heightfield> rollingGround() {
    // 41 samples make 40 gaps of 2 m, so the field is 80 m wide, and 31 rows make it 60 m deep.
    // The tests below write these numbers out, so a change here must be carried over to them.
    const int cols = 41, rows = 31;
    std::vector<float> h;
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < cols; ++i) {
            // Columns run fastest, so sample (i, j) is element j * 41 + i. The j % 3 term adds 0,
            // 0.3 or 0.6 m by row, which creases the ground along z.
            h.push_back(1.2f * std::sin(0.21f * static_cast<float>(i)) *
                            std::cos(0.17f * static_cast<float>(j)) +
                        0.3f * static_cast<float>(j % 3));
        }
    }
    auto field = std::make_shared<Heightfield>(cols, rows, 2.0f, std::move(h));
    // The texture rectangle is only part of 0..1, so a coordinate that is a bare fraction of the
    // width or depth does not pass for a mapped one.
    field->uvMin = {0.25f, 0.5f};
    field->uvMax = {0.75f, 1.0f};
    return field;
}

TEST(HeightfieldTest, SurfacePassesThroughTheSamplesAndIsFlatWithinEachTriangle) {
    auto f = rollingGround();
    ASSERT_TRUE(f->valid());
    EXPECT_FLOAT_EQ(f->width(), 80);
    EXPECT_FLOAT_EQ(f->depth(), 60);
    // Steps of 3 and 4 still land on the last row (30) and last column (40), so the far corner at
    // (80, 60) is covered too.
    for (int j = 0; j < f->rows(); j += 3) {
        for (int i = 0; i < f->columns(); i += 4) {
            EXPECT_NEAR(f->heightAt(2.0f * static_cast<float>(i), 2.0f * static_cast<float>(j)),
                        f->sample(i, j), 1e-5f);
        }
    }
    // In cell (3, 4), below the diagonal from (4, 4) to (3, 5): the plane of those corners.
    const float h00 = f->sample(3, 4), h10 = f->sample(4, 4), h01 = f->sample(3, 5);
    // Cell (3, 4) starts at (6, 8), so this point lies 0.5 m in, a quarter of the cell on each
    // axis. The fourth corner has no part in the result; bilinear blending would give it a weight
    // of 0.0625.
    EXPECT_NEAR(f->heightAt(6.5f, 8.5f), h00 + (h10 - h00) * 0.25f + (h01 - h00) * 0.25f, 1e-5f);
    // Outside, the nearest edge.
    EXPECT_NEAR(f->heightAt(-5, 10), f->heightAt(0, 10), 1e-5f);
    // Although heightAt answers outside the grid, contains does not accept such a point. The far
    // edge itself still counts as inside.
    EXPECT_FALSE(f->contains(-0.1f, 3));
    EXPECT_TRUE(f->contains(80, 60));
}

TEST(HeightfieldTest, MeshHasOneVertexPerSampleAndFacesUp) {
    auto f = rollingGround();
    const MeshData m = f->toMesh();
    ASSERT_TRUE(m.valid());
    EXPECT_EQ(m.vertexCount(), 41u * 31u);
    EXPECT_EQ(m.triangleCount(), 2u * 40u * 30u);
    // The odd stride alternates between even and odd triangle numbers, sampling 25 of the 2400.
    for (size_t t = 0; t < m.triangleCount(); t += 97) {
        const Vec3 a = m.positions[m.indices[3 * t]];
        const Vec3 b = m.positions[m.indices[3 * t + 1]];
        const Vec3 c = m.positions[m.indices[3 * t + 2]];
        // The cross product follows the order of the indices, so a positive y means the winding
        // makes the face point up.
        EXPECT_GT(cross(b - a, c - a).y, 0) << "triangle " << t;
        // The mesh's triangle t is the one triangleAt names under its middle.
        const Vec3 mid = (a + b + c) / 3.0f;
        EXPECT_EQ(f->triangleAt(mid.x, mid.z), static_cast<int>(t));
        // The middle's y is the mean of the three corner heights, which is the plane's height
        // there. It matches only if heightAt splits the cell along the same diagonal as the mesh.
        EXPECT_NEAR(f->heightAt(mid.x, mid.z), mid.y, 1e-4f);
    }
    for (Vec3 n : m.normals) {
        EXPECT_GT(n.y, 0.5f);
    }
    EXPECT_FLOAT_EQ(m.uvs.front().x, 0.25f);
    EXPECT_FLOAT_EQ(m.uvs.back().y, 1.0f);
}

TEST(HeightfieldTest, BadGridsAreNotValid) {
    // Each grid breaks one rule and keeps the rest: here five heights do fit 1 x 5, so the single
    // column alone must be refused. Next come zero spacing, eight heights where nine are needed,
    // and a NaN among the right number of heights.
    EXPECT_FALSE(Heightfield(1, 5, 1, std::vector<float>(5, 0)).valid());
    EXPECT_FALSE(Heightfield(3, 3, 0, std::vector<float>(9, 0)).valid());
    EXPECT_FALSE(Heightfield(3, 3, 1, std::vector<float>(8, 0)).valid());
    EXPECT_FALSE(Heightfield(2, 2, 1, {0, 1, NAN, 2}).valid());
    EXPECT_FALSE(Heightfield().valid());
}

struct World {
    World() { engine.log().setQuiet(true); }
    Scene& scene() { return engine.activeScene(); }
    void steps(int n) {
        for (int i = 0; i < n; ++i) {
            engine.runFrame(0.02f);
        }
    }
    // The grid's (0, 0) corner, not its middle, lies at the given position. The collider shares
    // ownership of the field, so a test can keep its own pointer and compare against the very same
    // heights.
    GameObject* ground(std::shared_ptr<Heightfield> f, Vec3 at) {
        GameObject* g = scene().createObject("Field");
        g->transform().setPosition(at);
        g->addComponent<HeightfieldCollider>()->heightfield = std::move(f);
        return g;
    }
    Engine engine;
};

TEST(HeightfieldTest, RaysHitTheSurfaceAndReportItsTextureCoordinate) {
    World w;
    auto f = rollingGround();
    // Moving the field off the world's origin on all three axes shows up any mix of world and
    // local coordinates.
    const Vec3 origin{-30, -2, 10};
    GameObject* g = w.ground(f, origin);
    PhysicsWorld& pw = PhysicsWorld::of(w.scene());
    for (float x = 0.7f; x < 80; x += 7.3f) {
        for (float z = 0.4f; z < 60; z += 6.1f) {
            RaycastHit hit;
            // The ray is cast in world space, while heightAt, uvAt and triangleAt below take x and
            // z relative to the field's corner. Asserting stops the test before an unfilled hit is
            // read.
            ASSERT_TRUE(pw.raycast(origin + Vec3{x, 20, z}, Vec3{0, -1, 0}, hit)) << x << "," << z;
            EXPECT_EQ(hit.gameObject(), g);
            EXPECT_NEAR(hit.point.y, origin.y + f->heightAt(x, z), 2e-3f) << x << "," << z;
            const Vec2 uv = f->uvAt(x, z);
            EXPECT_NEAR(hit.textureCoord.x, uv.x, 1e-3f);
            EXPECT_NEAR(hit.textureCoord.y, uv.y, 1e-3f);
            EXPECT_EQ(hit.triangleIndex, f->triangleAt(x, z));
            // A dot product of 0.999 allows about 2.6 degrees between the normals.
            EXPECT_GT(dot(hit.normal, f->normalAt(x, z)), 0.999f);
        }
    }
    RaycastHit miss;
    // This point is 5 m beyond the edge. heightAt would still give the edge's height there, but
    // there is no surface for a ray to meet.
    EXPECT_FALSE(pw.raycast(origin + Vec3{-5, 20, 5}, Vec3{0, -1, 0}, miss));
}

TEST(HeightfieldTest, ACrateRestsOnItAndACarDrivesOverItsHills) {
    World w;
    auto f = rollingGround();
    w.ground(f, {0, 0, 0});
    GameObject* crate = w.scene().createObject("Crate");
    crate->transform().setPosition({20, 5, 20});
    crate->addComponent<BoxCollider>()->size = {1, 1, 1};
    crate->addComponent<Rigidbody>()->mass = 20;

    GameObject* car = w.scene().createObject("Car");
    car->transform().setPosition({40, f->heightAt(40, 6) + 1.2f, 6});
    auto* body = car->addComponent<Rigidbody>();
    body->mass = 1000;
    // The centre of mass is lowered to the height of the wheel mounts, which makes the car harder
    // to tip on the slopes.
    body->setCenterOfMass({0, -0.3f, 0});
    car->addComponent<BoxCollider>()->size = {1.8f, 0.6f, 3.6f};
    std::vector<WheelCollider*> wheels;
    for (Vec3 at : {Vec3{-0.9f, -0.3f, 1.4f}, Vec3{0.9f, -0.3f, 1.4f}, Vec3{-0.9f, -0.3f, -1.4f},
                    Vec3{0.9f, -0.3f, -1.4f}}) {
        GameObject* wo = w.scene().createObject("Wheel", car);
        wo->transform().setLocalPosition(at);
        auto* wc = wo->addComponent<WheelCollider>();
        wc->radius = 0.4f;
        // Only the rear wheels pull. Two times 400 N m over a 0.4 m radius is 2000 N, or 2 m/s^2
        // on 1000 kg. On flat ground that is 9 m in three seconds, from z = 6 to 15, so the check
        // for z > 12 leaves room for the hills.
        wc->motorTorque = at.z < 0 ? 400.0f : 0.0f;
        wheels.push_back(wc);
    }
    w.steps(150);
    const Vec3 p = crate->transform().position();
    EXPECT_LT(crate->getComponent<Rigidbody>()->velocity().length(), 0.2f);
    // Half the crate's height is 0.5 m. The tolerance is wide because on a slope or crease the box
    // touches with an edge or corner, which changes how high its centre sits.
    EXPECT_NEAR(p.y - f->heightAt(p.x, p.z), 0.5f, 0.15f) << "resting on the ground";
    // Three seconds up and down the hills: still on its wheels, never under the ground.
    const Vec3 c = car->transform().position();
    EXPECT_GT(c.z, 12);
    EXPECT_GT(c.y, f->heightAt(c.x, c.z));
    // 0.9 is the cosine of about 26 degrees, which leaves room for the slope the car stands on.
    EXPECT_GT(dot(car->transform().up(), Vec3::up()), 0.9f);
    int grounded = 0;
    for (WheelCollider* wc : wheels) {
        grounded += wc->isGrounded() ? 1 : 0;
    }
    // One wheel may hang free over uneven ground at the moment of the check.
    EXPECT_GE(grounded, 3);
}

}  // namespace
