#pragma once
// A flat field and a small four-wheeled vehicle standing on it, shared by the drive tests.

#include <array>

#include "platform/core/GameObject.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWheel.h"

namespace fg::test {

constexpr float kFrame = 1.0f / 60;

inline void runFrames(Engine& engine, int count, float dt = kFrame) {
    for (int i = 0; i < count; ++i) {
        engine.runFrame(dt);
    }
}

/// Wheels and meshes in the order front-left, front-right, rear-left, rear-right.
struct VehicleRig {
    GameObject* root = nullptr;
    Rigidbody* body = nullptr;
    std::array<WheelCollider*, 4> wheels{};
    std::array<GameObject*, 4> meshes{};

    /// Speed along the vehicle's forward axis, metres per second.
    float forwardSpeed() const { return dot(body->velocity(), root->transform().forward()); }
};

/// A 200 x 200 m static slab whose top is at y = 0.
inline GameObject* buildGround(Scene& scene) {
    GameObject* ground = scene.createObject("Ground");
    ground->transform().setPosition({0, -0.5f, 0});
    ground->addComponent<BoxCollider>()->size = {200, 1, 200};
    return ground;
}

/// A 200 kg body on four wheels of radius 0.5, facing +z at `position` (its wheels just
/// touch the ground at y = 0). Components go on `root` before it is shown, so the caller
/// adds its controller with `addParts` while the vehicle is still hidden.
template <class AddParts>
VehicleRig buildVehicle(Scene& scene, Vec3 position, AddParts addParts) {
    VehicleRig rig;
    rig.root = scene.createObject("Vehicle");
    rig.root->setActive(false);
    rig.root->transform().setPosition(position + Vec3{0, 0.8f, 0});
    rig.body = rig.root->addComponent<Rigidbody>();
    rig.body->mass = 200;
    auto* chassis = rig.root->addComponent<BoxCollider>();
    chassis->center = {0, 0.45f, 0};
    chassis->size = {1.4f, 0.6f, 3};
    const std::array<Vec3, 4> at{Vec3{-0.8f, 0, 1.1f}, Vec3{0.8f, 0, 1.1f}, Vec3{-0.8f, 0, -1.1f},
                                 Vec3{0.8f, 0, -1.1f}};
    const std::array<const char*, 4> names{"FL", "FR", "RL", "RR"};
    for (size_t i = 0; i < 4; ++i) {
        GameObject* w = scene.createObject(std::string("Wheel") + names[i], rig.root);
        w->transform().setLocalPosition(at[i]);
        rig.wheels[i] = w->addComponent<WheelCollider>();
        rig.wheels[i]->radius = 0.5f;
        rig.wheels[i]->suspensionDistance = 0.3f;
        rig.wheels[i]->spring = 20000;
        rig.wheels[i]->damper = 2000;
        rig.wheels[i]->rollInfluence = 0.1f;  // as the farm's tall vehicles have it
        rig.meshes[i] = scene.createObject(std::string("Mesh") + names[i], rig.root);
        rig.meshes[i]->transform().setLocalPosition(at[i]);
    }
    addParts(rig);
    rig.root->setActive(true);
    return rig;
}

}  // namespace fg::test
