/*
 * Applies the level's texture at start by landscapetexture's rule; in the selection scene update()
 * then replaces it by one taken from the stored tractor choice.
 */
#include "menu/landscapetextureNew.h"

#include "menu/landscapetexture.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"
#include "state/Keys.h"

namespace fg {

FG_REFLECT(landscapetextureNew, b) {
    b.field("onebool", &landscapetextureNew::onebool);
    TextureSkin::describeSteps(b);
}

void landscapetextureNew::start() {
    onebool = false;
    fetchRenderer();
    landscapetexture::applyLevelTexture(*this);
}

void landscapetextureNew::update() {
    if (engine().activeScene().name() != "CarSelection") {
        return;
    }
    // Read again each frame, so a new choice shows without a call from the code that stored it. An
    // index out of range keeps the last texture.
    const int k = prefs().getInt(keys::carselected);
    if (k >= 0 && k < keys::kTractorCount) {
        applyTexture(k % 4);
    }
}

}  // namespace fg
