/*
 * Simulates particles on the CPU. emit() and the rate in update() both go through spawn(), which
 * appends to particles_ under one cap. update() then ages and moves the particles, turns a blocked
 * path into a hit and removes the dead. Collision callbacks run last, from a separate list, so
 * game code that emits or clears cannot disturb the loop over particles_.
 */
#include "platform/physics/Particles.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace fg {

void ParticleSystem::emit(int count) {
    spawn(count);
}

// Requests beyond the cap are dropped, not queued: with maxParticles 1000 and 990 out, a count of
// 25 becomes 10.
void ParticleSystem::spawn(int count) {
    const int room = std::max(0, maxParticles - particleCount());
    count = std::min(count, room);
    if (count <= 0) {
        return;
    }
    const Transform& t = transform();
    const Vec3 origin = t.position();
    const Quat rot = t.rotation();
    Random& rng = random();
    // Directions spread evenly over the cone's solid angle.
    const float minCos = std::cos(clampf(spreadAngle, 0, 180) * kDeg2Rad);
    for (int i = 0; i < count; ++i) {
        // Drawing the cosine evenly, not the angle, keeps directions from crowding at the axis. A
        // spreadAngle of 0 makes minCos 1, so c stays 1 and the particle leaves straight along
        // forward.
        const float c = rng.rangef(minCos, 1);
        const float s = std::sqrt(std::max(0.0f, 1 - c * c));
        const float phi = rng.rangef(0, 2 * kPi);
        const Vec3 dir = rot * Vec3{s * std::cos(phi), s * std::sin(phi), c};
        Particle p;
        p.position = origin;
        p.velocity = dir * startSpeed;
        p.size = startSizeMultiplier;
        p.color = startColor;
        p.lifetime = startLifetime;
        particles_.push_back(p);
    }
}

void ParticleSystem::update() {
    const float dt = time().deltaTime;
    if (dt <= 0) {
        return;
    }
    if (playing_ && emissionEnabled && rateOverTime > 0) {
        // The fraction left over waits for the next update: at 10 per second and a dt of 0.25, 2.5
        // gives 2 particles and leaves 0.5, then 3.0 gives 3.
        emitDebt_ += rateOverTime * dt;
        const int n = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(n);
        spawn(n);
    }
    PhysicsWorld* world = PhysicsWorld::find(gameObject()->scene());
    const Vec3 g = (world ? world->gravity() : Vec3{0, -9.81f, 0}) * gravityModifier;
    std::vector<Ref<Collider>> hits;
    for (Particle& p : particles_) {
        p.age += dt;
        if (p.age >= p.lifetime) {
            continue;
        }
        p.velocity += g * dt;
        const Vec3 step = p.velocity * dt;
        const float len = step.length();
        RaycastHit hit;
        // The cast covers the whole step, so a fast particle cannot jump over a thin collider; a
        // zero step has no direction to cast along.
        if (collisionEnabled && world && len > 0 &&
            world->raycast(p.position, step, len, collisionLayers, hit)) {
            p.position = hit.point;
            p.age = p.lifetime;  // dies at the collider
            hits.push_back(hit.collider);
            continue;
        }
        p.position += step;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    GameObject* self = gameObject();
    for (const Ref<Collider>& ref : hits) {
        Collider* c = ref.get();
        // An earlier callback may have destroyed the collider or this system; the hit then goes
        // unreported.
        if (!c || !alive()) {
            continue;
        }
        GameObject* other = c->gameObject();
        // Snapshots: callbacks may destroy either object or add components.
        auto snapshot = [](GameObject* o) {
            std::vector<Ref<Component>> out;
            for (const auto& comp : o->components()) {
                out.emplace_back(comp.get());
            }
            return out;
        };
        for (const Ref<Component>& r : snapshot(other)) {
            if (Component* comp = r.get(); comp && other->activeInHierarchy()) {
                comp->onParticleCollision(*self);
            }
        }
        // When the system hits its own object, the loop above has already told its components.
        if (other == self) {
            continue;
        }
        for (const Ref<Component>& r : snapshot(self)) {
            if (Component* comp = r.get(); comp && self->activeInHierarchy() && other->alive()) {
                comp->onParticleCollision(*other);
            }
        }
    }
}

FG_REFLECT(ParticleSystem, b) {
    b.field("emissionEnabled", &ParticleSystem::emissionEnabled);
    b.field("rateOverTime", &ParticleSystem::rateOverTime);
    b.field("startSizeMultiplier", &ParticleSystem::startSizeMultiplier);
    b.field("startSpeed", &ParticleSystem::startSpeed);
    b.field("startLifetime", &ParticleSystem::startLifetime);
    b.field("gravityModifier", &ParticleSystem::gravityModifier);
    b.field("spreadAngle", &ParticleSystem::spreadAngle);
    b.field("maxParticles", &ParticleSystem::maxParticles);
    b.field("collisionEnabled", &ParticleSystem::collisionEnabled);
    b.op("play", &ParticleSystem::play);
    b.op("stop", &ParticleSystem::stop);
    b.op("emit", &ParticleSystem::emit);
}

}  // namespace fg
