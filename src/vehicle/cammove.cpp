/*
 * Places the object by elapsed game time instead of adding up steps, so the frame rate does not
 * change the path. start() records the time and the distance between the markers; update() turns
 * both into a fraction of the way and reads the marker positions afresh.
 */
#include "vehicle/cammove.h"

#include "platform/core/Time.h"

namespace fg {

FG_REFLECT(cammove, b) {
    b.field("startMarker", &cammove::startMarker);
    b.field("endMarker", &cammove::endMarker);
    b.field("speed", &cammove::speed);
    b.field("startTime", &cammove::startTime);
    b.field("journeyLength", &cammove::journeyLength);
    b.field("charrick", &cammove::charrick);
}

void cammove::start() {
    startTime = static_cast<float>(time().time);
    const GameObject* a = startMarker.get();
    const GameObject* z = endMarker.get();
    journeyLength = a && z ? distance(a->transform().position(), z->transform().position()) : 0;
}

void cammove::update() {
    const GameObject* a = startMarker.get();
    const GameObject* z = endMarker.get();
    if (!a || !z) {
        return;
    }
    // With speed 2 and length 10, 2.5 s give 5 units, a fraction of 0.5.
    const float travelled = (static_cast<float>(time().time) - startTime) * speed;
    // Markers that sit on one spot leave nothing to travel.
    const float f = journeyLength > 0 ? clampf(travelled / journeyLength, 0, 1) : 1.0f;
    const Vec3 from = a->transform().position();
    transform().setPosition(from + (z->transform().position() - from) * f);
    if (const GameObject* look = charrick.get()) {
        transform().lookAt(look->transform().position());
    }
}

}  // namespace fg
