/*
 * Polls the stored innocentinjured value and, when it reads healthfinished, makes sure the object
 * has a body and a collider and throws it up once.
 */
#include "level/EXPLOXION.h"

#include "platform/physics/Physics.h"
#include "platform/store/Store.h"
#include "state/Keys.h"

namespace fg {

FG_REFLECT(EXPLOXION, b) {
    b.field("ONETIMED", &EXPLOXION::ONETIMED);
    b.field("m_Rigidbody", &EXPLOXION::m_Rigidbody);
    b.field("m_Thrust", &EXPLOXION::m_Thrust);
}

void EXPLOXION::start() {
    ONETIMED = false;
    m_Rigidbody = gameObject()->getComponent<Rigidbody>();
}

void EXPLOXION::update() {
    // The flag is tested first, so the store is no longer read after the blast.
    if (ONETIMED || prefs().getString(keys::innocentinjured) != "healthfinished") {
        return;
    }
    ONETIMED = true;
    GameObject& self = *gameObject();
    Rigidbody* rb = self.getComponent<Rigidbody>();
    if (!rb) {
        rb = self.addComponent<Rigidbody>();
    }
    if (!self.getComponent<BoxCollider>()) {
        self.addComponent<BoxCollider>();
    }
    // A prop that had no body at start is thrown by the one it just got.
    if (!m_Rigidbody) {
        m_Rigidbody = rb;
    }
    // An impulse acts at once and is divided by mass: 10 on a mass of 2 adds 5 to the upward
    // speed.
    m_Rigidbody->addForce({0, m_Thrust, 0}, ForceMode::Impulse);
}

}  // namespace fg
