/*
 * Runs once at start: the engine-wide time scale goes back to 1 before the object is placed, and
 * the result of placeOnTagged stays in carps.
 */
#include "menu/carpositionss.h"

#include "menu/carpositions.h"
#include "platform/engine/Engine.h"

namespace fg {

FG_REFLECT(carpositionss, b) {
    b.field("carps", &carpositionss::carps);
}

void carpositionss::start() {
    engine().setTimeScale(1);
    carps = placeOnTagged(*gameObject(), "carPos");
}

}  // namespace fg
