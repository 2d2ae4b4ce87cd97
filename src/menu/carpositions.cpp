/*
 * Teleports its object once, at start, to the spot found by tag, and keeps that spot in carps,
 * which is null when nothing carries the tag.
 */
#include "menu/carpositions.h"

#include "platform/engine/Engine.h"

namespace fg {

FG_REFLECT(carpositions, b) {
    b.field("carps", &carpositions::carps);
}

GameObject* placeOnTagged(GameObject& self, const char* tag) {
    GameObject* spot = self.engine().findWithTag(tag);
    if (spot) {
        self.teleportTo(spot->transform().position(), spot->transform().rotation());
    }
    return spot;
}

void carpositions::start() {
    carps = placeOnTagged(*gameObject(), "pos");
}

}  // namespace fg
