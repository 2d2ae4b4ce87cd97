#pragma once
#include <array>

#include "platform/core/Component.h"

namespace fg {

class Animator;
class CharacterController;

/// What both running characters do: run straight ahead on a character capsule and turn on
/// a ring of timed steps; touched by the player they slow down and play their touched
/// animation; pressing against a tree or a pumpkin turns them away.
class RunningCharacter : public Component {
public:
    Ref<Animator> chara;
    float runSpeed = 10;
    /// Vertical speed added to the run; 0 whenever the capsule stands on ground.
    float verticalVel = 0;
    /// The next heading of the turning ring, degrees.
    float yRotation = 5;
    Ref<CharacterController> controller;

    void start() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;
    void onCollisionEnter(const Collision& collision) override;
    void onControllerColliderHit(const ControllerHit& hit) override;

    void movebacha1() { step(0); }
    void movebacha2() { step(1); }
    void movebacha3() { step(2); }

    template <class T>
    static void reflectRunner(ClassBuilder<T>& b) {
        using R = RunningCharacter;
        b.template field<Ref<Animator>>("chara", &R::chara);
        b.template field<float>("runSpeed", &R::runSpeed);
        b.template field<float>("verticalVel", &R::verticalVel);
        b.template field<float>("yRotation", &R::yRotation);
        b.template field<Ref<CharacterController>>("controller", &R::controller);
        b.op("movebacha1", static_cast<void (T::*)()>(&R::movebacha1));
        b.op("movebacha2", static_cast<void (T::*)()>(&R::movebacha2));
        b.op("movebacha3", static_cast<void (T::*)()>(&R::movebacha3));
    }

protected:
    /// One step of the turning ring.
    struct Step {
        bool turn;    // set the heading to yRotation first
        float add;    // then add this to yRotation
        float after;  // seconds to the next step
        int next;     // 0, 1 or 2
        bool calm;    // the touched animation ends ("chara" = 0)
    };
    struct Ring {
        float firstAfter;  // seconds from the start to step 0
        std::array<Step, 3> steps;
    };
    explicit RunningCharacter(const Ring& ring) : ring_(ring) {}

private:
    void step(int i);
    void touched();

    Ring ring_;
};

}  // namespace fg
