/*
 * Moves and turns the camera each late update, scaled by frame time.
 */
#include "vehicle/RMCSmoothFollow.h"

#include "platform/core/Time.h"

namespace fg {

FG_REFLECT(RMCSmoothFollow, b) {
    SmoothFollowCamera::reflectFollow(b);
}

void RMCSmoothFollow::lateUpdate() {
    follow(time().deltaTime);
}

}  // namespace fg
