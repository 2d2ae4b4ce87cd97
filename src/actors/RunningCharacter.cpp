/*
 * Moves a runner forward every frame while a chain of timed calls turns it. The start schedules
 * step 0, and each step schedules its successor, so the ring never stops by itself. Contacts come
 * in through three callbacks that share one reaction.
 */
#include "actors/RunningCharacter.h"

#include "actors/ActorTouch.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/graphics/Animation.h"
#include "platform/physics/PhysicsCharacter.h"

namespace fg {

namespace {

// Indexed by Step::next; the names must match the ops registered in reflectRunner.
const char* const kSteps[] = {"movebacha1", "movebacha2", "movebacha3"};

}  // namespace

void RunningCharacter::start() {
    controller = gameObject()->getComponent<CharacterController>();
    if (Animator* a = chara.get()) {
        a->setInteger("chara", 0);
    }
    invoke(kSteps[0], ring_.firstAfter);
}

void RunningCharacter::update() {
    const float dt = time().deltaTime;
    const Vec3 motion = (transform().forward() * runSpeed + Vec3{0, verticalVel, 0}) * dt;
    if (CharacterController* c = controller.get()) {
        c->move(motion);
        if (c->isGrounded()) {
            verticalVel = 0;
        }
    } else {
        transform().setPosition(transform().position() + motion);
    }
}

// The heading is set before yRotation grows, so `add` shows only at the next turning step: with 5
// and an add of 15, this step faces 5 and the next 20.
void RunningCharacter::step(int i) {
    const Step& s = ring_.steps[static_cast<size_t>(i)];
    if (s.turn) {
        transform().setRotation(Quat::euler(0, yRotation, 0));
    }
    invoke(kSteps[s.next], s.after);
    yRotation += s.add;
    if (s.calm) {
        if (Animator* a = chara.get()) {
            a->setInteger("chara", 0);
        }
    }
}

void RunningCharacter::touched() {
    log().info("playersssssssssssssssssssssssss");
    if (Animator* a = chara.get()) {
        a->setInteger("chara", 1);
    }
    // Stays at 5 afterwards; a calm step ends only the animation.
    runSpeed = 5;
}

void RunningCharacter::onTriggerEnter(Collider& other) {
    if (actors::touchedBy(other, "player")) {
        touched();
    }
}

void RunningCharacter::onCollisionEnter(const Collision& collision) {
    if (actors::touchedBy(collision, "player")) {
        touched();
    }
}

void RunningCharacter::onControllerColliderHit(const ControllerHit& hit) {
    GameObject* o = hit.gameObject;
    if (!o) {
        return;
    }
    if (o->compareTag("player")) {
        touched();
    }
    if (o->compareTag("tree") || o->compareTag("pumpkin")) {
        // Turns 2 degrees per reported hit without touching yRotation, so the next turning step
        // overwrites the swerve.
        transform().setLocalRotation(transform().localRotation() * Quat::euler(0, 2, 0));
    }
}

}  // namespace fg
