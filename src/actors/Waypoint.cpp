/*
 * Hides the marker's mesh as play starts, while the object itself stays active.
 */
#include "actors/Waypoint.h"

#include "platform/graphics/MeshRenderer.h"

namespace fg {

FG_REFLECT(Waypoint, b) {}

void Waypoint::start() {
    if (auto* r = gameObject()->getComponent<MeshRenderer>()) {
        r->visible = false;
    }
}

}  // namespace fg
