/*
 * Paints the tractor once at scene start: the renderer is fetched first, then the stored choice is
 * range-checked and applied.
 */
#include "menu/ChosenTractorSkin.h"

#include "platform/store/Store.h"
#include "state/Keys.h"

namespace fg {

FG_REFLECT(ChosenTractorSkin, b) {
    TextureSkin::describeSteps(b);
}

void ChosenTractorSkin::start() {
    fetchRenderer();
    int k = prefs().getInt(keys::carselectednow);
    if (k >= 0 && k < kSteps) {
        applyTexture(k);
    }
}

}  // namespace fg
