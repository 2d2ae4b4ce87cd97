#include "menu/carpositions.h"

#include "platform/Engine.h"

namespace fg {

FG_REFLECT(carpositions, b) {
    b.field("carps", &carpositions::carps);
}

GameObject* placeOnTagged(GameObject& self, const char* tag) {
    GameObject* spot = self.engine().findWithTag(tag);
    if (spot) {
        self.transform().setPosition(spot->transform().position());
        self.transform().setRotation(spot->transform().rotation());
        for (const auto& c : self.components()) {
            c->onTeleported();
        }
    }
    return spot;
}

void carpositions::start() {
    carps = placeOnTagged(*gameObject(), "pos");
}

}  // namespace fg
