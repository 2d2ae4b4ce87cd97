#pragma once
// Particle systems: dust, exhaust smoke, damage smoke and the load stream that fills a
// trolley. Particles fly from the emitter's forward axis within a cone, fall with a share of
// gravity, and die at the end of their life or, with collisions on, at the first collider
// their path crosses. The renderer draws particles() as coloured billboards.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/Physics.h"

namespace fg {

struct Particle {
    Vec3 position;  // world
    Vec3 velocity;
    float size = 1;
    Color color;
    float age = 0;
    float lifetime = 1;
};

class ParticleSystem final : public Component {
    FG_COMPONENT(ParticleSystem)
public:
    /// Emission by rate; emit() works whatever this says.
    bool emissionEnabled = true;
    /// New particles per second while emitting.
    float rateOverTime = 10;
    /// Size of new particles.
    float startSizeMultiplier = 1;
    float startSpeed = 5;
    /// Seconds a particle lives.
    float startLifetime = 5;
    /// Share of the world's gravity that pulls the particles (0: none).
    float gravityModifier = 0;
    /// Half-angle in degrees of the cone around forward that particles leave in.
    float spreadAngle = 25;
    Color startColor;
    int maxParticles = 1000;
    /// Drawn stretched along its motion, this many seconds of it long (rain falls as
    /// streaks); 0 draws round puffs.
    float streak = 0;
    /// Particles stop at colliders and report onParticleCollision.
    bool collisionEnabled = false;
    LayerMask collisionLayers = kAllLayers;

    /// Emits `count` particles at once.
    void emit(int count);
    /// Starts and stops emission; particles already out live on.
    void play() { playing_ = true; }
    void stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    /// Removes every particle.
    void clear() { particles_.clear(); }

    const std::vector<Particle>& particles() const { return particles_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    /// Emits by rate, moves the particles and reports collisions: to the hit object's
    /// components with this system's object, and to this object's components with the hit
    /// object.
    void update() override;

private:
    void spawn(int count);

    std::vector<Particle> particles_;
    float emitDebt_ = 0;
    bool playing_ = true;
};

}  // namespace fg
