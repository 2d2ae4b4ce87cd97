/*
 * Decides every frame whether the grain stream plays, from the trolley's distance and speed and
 * from Particlecollision's loaded state.
 */
#include "level/LoadingBay.h"

#include "level/Particlecollision.h"
#include "platform/physics/Particles.h"
#include "platform/physics/Physics.h"

namespace fg {

FG_REFLECT(LoadingBay, b) {
    b.field("trolley", &LoadingBay::trolley);
    b.field("stream", &LoadingBay::stream);
    b.field("loading", &LoadingBay::loading);
    b.field("reach", &LoadingBay::reach);
    b.field("maxSpeed", &LoadingBay::maxSpeed);
}

void LoadingBay::start() {
    if (ParticleSystem* s = stream.get()) {
        s->stop();
    }
}

bool LoadingBay::trolleyUnderSpout() const {
    const GameObject* t = trolley.get();
    if (!t) {
        return false;
    }
    Vec3 d = t->transform().position() - transform().position();
    // Dropping the height leaves ground distance only: offsets of 1 and 0.5 give about 1.12,
    // inside the default reach of 1.3.
    d.y = 0;
    const Rigidbody* body = t->getComponentInParent<Rigidbody>();
    // A trolley with no body on itself or above counts as standing still.
    const float speed = body ? body->velocity().length() : 0.0f;
    return d.length() <= reach && speed <= maxSpeed;
}

void LoadingBay::update() {
    ParticleSystem* s = stream.get();
    if (!s) {
        return;
    }
    const Particlecollision* l = loading.get();
    if ((l && l->loaded()) || !trolleyUnderSpout()) {
        s->stop();
    } else {
        s->play();
    }
}

}  // namespace fg
