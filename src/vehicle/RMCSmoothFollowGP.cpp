/*
 * Only aims the camera; the reflected distance, height and damping go unused here.
 */
#include "vehicle/RMCSmoothFollowGP.h"

namespace fg {

FG_REFLECT(RMCSmoothFollowGP, b) {
    SmoothFollowCamera::reflectFollow(b);
}

void RMCSmoothFollowGP::lateUpdate() {
    lookAtTarget();
}

}  // namespace fg
