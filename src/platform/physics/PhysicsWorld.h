#pragma once
// The physics world of a scene: one Bullet world, Y up, stepped exactly once per fixed step
// of 0.02 s by the scene's stepper slot. A step, in order:
//  1. colliders, bodies and wheels added, removed or changed by game code take effect, and
//     objects moved by game code are synchronised from their Transforms;
//  2. one Bullet step of exactly the fixed step (no sub-steps, no interpolation), so the same
//     inputs give the same world;
//  3. bodies write their world pose back to their Transforms, wheels measure their spin;
//  4. contacts that began in this step are dispatched: onTriggerEnter and onCollisionEnter on
//     the components of both objects (and of the objects holding their Rigidbodies), over a
//     snapshot taken after the step, never from inside Bullet.

#include <array>
#include <cstdint>
#include <memory>

#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/physics/Physics.h"

namespace fg {

class PhysicsWorld final : public FixedStepper {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The world of a scene, created (and installed as its stepper) on first use.
    static PhysicsWorld& of(Scene& scene);
    /// The world of a scene if it has one.
    static PhysicsWorld* find(const Scene& scene);

    /// One fixed step of `dt` seconds, then the contacts that began in it.
    void step(float dt) override;
    /// Fixed steps run so far.
    uint64_t stepCount() const;

    Vec3 gravity() const;
    void setGravity(Vec3 g);

    /// Layers a and b (0..31) pass through each other when `ignore`.
    void ignoreLayerCollision(int a, int b, bool ignore = true);
    bool getIgnoreLayerCollision(int a, int b) const;

    /// The closest collider hit by a ray from `origin` along `direction` within
    /// `maxDistance` (infinity for no limit), on the layers of `layerMask`. Triggers are
    /// skipped unless `triggers` is Collide.
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask layerMask,
                 RaycastHit& hit, QueryTriggers triggers = QueryTriggers::Ignore);
    bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit);

    /// Applies game-code changes (new colliders, moved objects) now instead of at the next
    /// step; ray casts do this by themselves once per frame.
    void syncTransforms();

    Scene& scene() const { return scene_; }
    physics::WorldImpl& impl() { return *impl_; }

private:
    Scene& scene_;
    std::unique_ptr<physics::WorldImpl> impl_;
};

}  // namespace fg
