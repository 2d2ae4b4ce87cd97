#include "actors/WalkingCivilian.h"

#include "platform/engine/Engine.h"
#include "state/SharedState.h"

namespace fg {

namespace {

/// How fast the walker turns towards its goal, per second of frame time.
constexpr float kTurnRate = 5;

}  // namespace

void WalkingCivilian::start() {
    // The clips may sit on the model under the civilian, so that their poses do not fight
    // the walk that moves the civilian itself.
    animation = gameObject()->getComponentInChildren<Animation>(true);
}

bool WalkingCivilian::mayWalk() const {
    return ParkingManagerShared::iscivilianwalk;
}

void WalkingCivilian::playClip(const char* name) {
    if (Animation* a = animation.get()) {
        a->play(name);
    }
}

void WalkingCivilian::update() {
    if (!mayWalk()) {
        playClip(gait_.idleClip);
        return;
    }
    GameObject* goalObject = walkTarget.get();
    if (!goalObject) {
        return;
    }
    Transform& t = transform();
    const Vec3 here = t.position();
    const Vec3 goal = goalObject->transform().position();
    if (distance(here, goal) >= stopDistance) {
        const float dt = time().deltaTime;
        t.setPosition(moveTowards(here, goal, gait_.walkingSpeed * dt));
        playClip(gait_.walkClip);
        // Aimed from where the step began, so a step that lands on the goal keeps a heading.
        const Quat look = Quat::lookRotation(goal - here);
        t.setRotation(Quat::slerp(t.rotation(), look, kTurnRate * dt));
        t.setLocalEulerAngles({0, t.localEulerAngles().y, 0});
    } else {
        arrive();
    }
}

void WalkingCivilian::faceVehicle() {
    if (GameObject* v = vehicle.get()) {
        transform().lookAt(v->transform().position());
    }
    playClip(gait_.idleClip);
}

void WalkingCivilian::arrive() {
    faceVehicle();
    GameManagerShared::gamewin = true;
    if (GuiManagersShared::lvlNumber % 2 != 0) {
        engine().destroy(gameObject());
    }
}

}  // namespace fg
