/*
 * Switches the dust emitters off at start and on when a "khetBorder" object enters the trigger;
 * nothing here switches them off again.
 */
#include "level/KhetCollisionScript.h"

#include "platform/physics/Particles.h"
#include "platform/physics/Physics.h"

namespace fg {

FG_REFLECT(KhetCollisionScript, b) {
    b.field("p", &KhetCollisionScript::dust);
}

void KhetCollisionScript::setEmission(bool on) {
    // Stops at the shorter of the list and kEmitters, so a short list is fine.
    for (size_t i = 0; i < dust.size() && i < static_cast<size_t>(kEmitters); ++i) {
        if (ParticleSystem* ps = dust[i].get()) {
            ps->emissionEnabled = on;
        }
    }
}

void KhetCollisionScript::start() {
    setEmission(false);
}

void KhetCollisionScript::onTriggerEnter(Collider& other) {
    if (other.gameObject()->compareTag("khetBorder")) {
        setEmission(true);
    }
}

}  // namespace fg
