#pragma once
#include "platform/core/Component.h"

namespace fg {

/// The damped chase camera shared by RMCSmoothFollow, camsmoothfollow and
/// RMCSmoothFollowGP: they differ only in their defaults, in when in the frame they run,
/// and in whether they move or only look.
class SmoothFollowCamera : public Component {
public:
    struct Defaults {
        float distance = 10;
        float height = 5;
        float heightDamping = 2;
        float rotationDamping = 3;
    };

    explicit SmoothFollowCamera(Defaults d)
        : distance(d.distance),
          height(d.height),
          heightDamping(d.heightDamping),
          rotationDamping(d.rotationDamping) {}

    /// What the camera trails and looks at.
    Ref<GameObject> target;
    /// Horizontal distance behind the target.
    float distance;
    /// Height above the target.
    float height;
    /// Rates (per second) at which the height and the yaw catch up.
    float heightDamping;
    float rotationDamping;

    /// Puts the shared fields into a derived class's table.
    template <class T>
    static void reflectFollow(ClassBuilder<T>& b);

protected:
    /// Closes part of the yaw and height gap to the target (the shorter way round for the
    /// yaw; all of it once the rate times `dt` reaches 1), sits `distance` behind it and
    /// looks at it. Nothing without a target.
    void follow(float dt);
    /// Turns to look at the target without moving.
    void lookAtTarget();
};

template <class T>
void SmoothFollowCamera::reflectFollow(ClassBuilder<T>& b) {
    using S = SmoothFollowCamera;
    b.template field<Ref<GameObject>>("target", &S::target);
    b.template field<float>("distance", &S::distance);
    b.template field<float>("height", &S::height);
    b.template field<float>("heightDamping", &S::heightDamping);
    b.template field<float>("rotationDamping", &S::rotationDamping);
}

}  // namespace fg
