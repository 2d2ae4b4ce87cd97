/*
 * Runs the inherited follow() once per frame with that frame's time step.
 */
#include "vehicle/camsmoothfollow.h"

#include "platform/core/Time.h"

namespace fg {

FG_REFLECT(camsmoothfollow, b) {
    SmoothFollowCamera::reflectFollow(b);
}

void camsmoothfollow::update() {
    follow(time().deltaTime);
}

}  // namespace fg
