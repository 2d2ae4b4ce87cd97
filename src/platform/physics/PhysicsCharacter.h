#pragma once
// Character controllers: an upright capsule moved by game code with move(), which sweeps it
// through the world, stops it at solid colliders and slides it along them. It pushes nothing
// and feels no gravity of its own; rigid bodies collide with it and it enters triggers.

#include <cstdint>

#include "platform/physics/Physics.h"

namespace fg {

class CharacterController;

/// Which sides of the capsule touched something during the last move.
namespace CollisionFlags {
enum : int { None = 0, Sides = 1, Above = 2, Below = 4 };
}  // namespace CollisionFlags

/// What onControllerColliderHit receives. Pointers are valid during the callback only.
struct ControllerHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr;
    Vec3 point;
    Vec3 normal;
    Vec3 moveDirection;
    float moveLength = 0;
};

class CharacterController final : public Collider {
    FG_COMPONENT(CharacterController)
public:
    Vec3 center;
    float radius = 0.5f;
    float height = 2;
    /// Steepest ground, in degrees, that counts as standing on.
    float slopeLimit = 45;
    /// Gap kept between the capsule and what it touches.
    float skinWidth = 0.01f;

    /// Moves by `motion` (world metres), sliding along what it hits; calls
    /// onControllerColliderHit on this object's components for each hit. Returns the
    /// CollisionFlags bits of the move.
    int move(Vec3 motion);
    /// Touched ground below during the last move.
    bool isGrounded() const { return (flags_ & CollisionFlags::Below) != 0; }
    int collisionFlags() const { return flags_; }
    /// Displacement of the last move divided by the frame time.
    Vec3 velocity() const { return velocity_; }

    ColliderShape shape() const override;

private:
    int flags_ = CollisionFlags::None;
    Vec3 velocity_;
};

}  // namespace fg
