#include "level/Particlecollision.h"

#include "platform/engine/Engine.h"
#include "platform/physics/Particles.h"
#include "platform/physics/Physics.h"

namespace fg {

FG_REFLECT(Particlecollision, b) {
    b.field("daany", &Particlecollision::loadedGrain);
    b.op("stoped", &Particlecollision::holdTractor);
    b.op("release", &Particlecollision::release);
}

namespace {

/// The body an object moves with: its own, or the nearest one above it.
Rigidbody* bodyOf(GameObject* o) {
    return o ? o->getComponentInParent<Rigidbody>() : nullptr;
}

}  // namespace

void Particlecollision::start() {
    if (GameObject* load = loadedGrain.get()) {
        load->setActive(false);
    }
}

void Particlecollision::onParticleCollision(GameObject& other) {
    // Once loaded, the chute is shut: a last clump still in the air changes nothing.
    if (loaded_ || !other.compareTag("troly")) {
        return;
    }
    if (GameObject* flow = engine().find("Daany")) {
        if (ParticleSystem* ps = flow->getComponent<ParticleSystem>()) {
            ps->startSizeMultiplier -= 0.1f;
            if (ps->startSizeMultiplier < kEmptyBelow) {
                if (GameObject* load = loadedGrain.get()) {
                    load->setActive(true);
                }
                invoke("release", 0);
                engine().destroy(flow);
                loaded_ = true;
                if (ParticleSystem* stream = gameObject()->getComponent<ParticleSystem>()) {
                    stream->stop();
                }
            }
        }
    }
    invoke("stoped", 0.2f);
}

void Particlecollision::holdTractor() {
    // The hold that the last clump schedules comes after the release; the loaded tractor
    // is not held again.
    if (loaded_) {
        return;
    }
    if (Rigidbody* rb = bodyOf(engine().find("Tractor"))) {
        rb->constraints = RigidbodyConstraints::FreezeAll;
    }
}

void Particlecollision::release() {
    if (Rigidbody* rb = bodyOf(engine().find("Player"))) {
        rb->constraints = RigidbodyConstraints::None;
    }
}

}  // namespace fg
