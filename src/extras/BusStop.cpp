/*
 * Tests whether a point lies in the stop's bay and, on boarding, marks the stop served and hides
 * its passengers.
 */
#include "extras/BusStop.h"

#include <cmath>

namespace fg {

FG_REFLECT(BusStop, b) {
    b.field("passengers", &BusStop::passengers);
    b.field("halfWidth", &BusStop::halfWidth);
    b.field("halfLength", &BusStop::halfLength);
    b.field("served", &BusStop::served);
    b.op("board", &BusStop::board);
}

bool BusStop::inBay(Vec3 point) const {
    // In the stop's own axes the bay turns with the stop; y is ignored.
    const Vec3 local = transform().inverseTransformPoint(point);
    return std::fabs(local.x) <= halfWidth && std::fabs(local.z) <= halfLength;
}

void BusStop::board() {
    served = true;
    if (GameObject* p = passengers.get()) {
        p->setActive(false);
    }
}

}  // namespace fg
