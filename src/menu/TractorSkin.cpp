/*
 * Picks a tractor index from the store by the active scene's name and applies its texture each
 * frame. TractorShowcase calls the same tractorChoice, which keeps shape and paint on one choice.
 */
#include "menu/TractorSkin.h"

#include "platform/engine/Engine.h"
#include "platform/store/Store.h"
#include "state/Keys.h"

namespace fg {

int TractorSkin::tractorChoice(Engine& engine) {
    const std::string& scene = engine.activeScene().name();
    int k = -1;
    if (scene == "MainMenu") {
        k = engine.store().getInt(keys::carselected);
    } else if (scene == "GameFinal") {
        k = engine.store().getInt(keys::carselectednow);
    }
    return k >= 0 && k < keys::kTractorCount ? k : -1;
}

void TractorSkin::update() {
    if (int k = tractorChoice(engine()); k >= 0) {
        applyTexture(k);
    }
}

}  // namespace fg
