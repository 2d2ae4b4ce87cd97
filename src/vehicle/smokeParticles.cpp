/*
 * Writes the product into the linked system every frame, overwriting a rate set elsewhere; with no
 * system linked it does nothing.
 */
#include "vehicle/smokeParticles.h"

#include "platform/physics/Particles.h"

namespace fg {

FG_REFLECT(smokeParticles, b) {
    b.field("engineRevs", &smokeParticles::engineRevs);
    b.field("exhaustRate", &smokeParticles::exhaustRate);
    b.field("exhaust", &smokeParticles::exhaust);
}

void smokeParticles::update() {
    if (ParticleSystem* p = exhaust.get()) {
        p->rateOverTime = engineRevs * exhaustRate;
    }
}

}  // namespace fg
