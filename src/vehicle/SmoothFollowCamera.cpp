/*
 * Works out a chase camera's pose: yaw and height ease towards the target, while the horizontal
 * distance is held exactly.
 */
#include "vehicle/SmoothFollowCamera.h"

namespace fg {

void SmoothFollowCamera::follow(float dt) {
    const GameObject* t = target.get();
    if (!t) {
        return;
    }
    Transform& cam = transform();
    const Transform& aim = t->transform();
    const float wantedYaw = aim.eulerAngles().y;
    const float wantedHeight = aim.position().y + height;
    const float yaw = lerpAngle(cam.eulerAngles().y, wantedYaw, rotationDamping * dt);
    const float currentHeight = cam.position().y;
    // With heightDamping 2 and dt 0.02 this closes 4% of the gap; the clamp keeps a long frame
    // from overshooting.
    const float newHeight =
        currentHeight + (wantedHeight - currentHeight) * clampf(heightDamping * dt, 0, 1);
    // Offsetting along the damped yaw makes the camera swing round behind a turning target.
    Vec3 place = aim.position() - (Quat::euler(0, yaw, 0) * Vec3::forward()) * distance;
    place.y = newHeight;
    cam.setPosition(place);
    cam.lookAt(aim.position());
}

void SmoothFollowCamera::lookAtTarget() {
    if (const GameObject* t = target.get()) {
        transform().lookAt(t->transform().position());
    }
}

}  // namespace fg
