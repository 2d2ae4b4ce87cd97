/*
 * Picks the texture once at start from the stored mode; a mode outside 1 to kModeCount leaves
 * material and scenery alone.
 */
#include "menu/changetexture1.h"

#include "platform/store/Store.h"
#include "state/Keys.h"

namespace fg {

FG_REFLECT(changetexture1, b) {
    b.field("onebool", &changetexture1::onebool);
    b.field("CITYENVOR", &changetexture1::CITYENVOR);
    TextureSkin::describeSteps(b);
}

void changetexture1::start() {
    onebool = false;
    fetchRenderer();
    const int mode = prefs().getInt(keys::modeselect);
    if (mode < 1 || mode > keys::kModeCount) {
        return;
    }
    // Modes count from 1 and textures from 0, so mode 2, the city, takes texture 1.
    applyTexture(mode - 1);
    if (GameObject* city = CITYENVOR.get()) {
        city->setActive(mode == 2);
    }
}

}  // namespace fg
