/*
 * Turns the shared level number into a texture index and applies it to whichever TextureSkin is
 * passed in, so that other landscape components can share the rule.
 */
#include "menu/landscapetexture.h"

#include "state/SharedState.h"

namespace fg {

FG_REFLECT(landscapetexture, b) {
    b.field("onebool", &landscapetexture::onebool);
    TextureSkin::describeSteps(b);
}

int landscapetexture::textureForLevel(int level) {
    // Without this test level -13 would give -14 % 14 = 0 and take texture 0.
    if (level <= 0) {
        return -1;
    }
    // Level 4 gives 3, level 5 gives 4 and so -1, and level 15 gives 0 again.
    const int r = (level - 1) % 14;
    return r <= 3 ? r : -1;
}

void landscapetexture::applyLevelTexture(TextureSkin& skin) {
    if (int k = textureForLevel(GuiManagersShared::lvlNumber); k >= 0) {
        skin.applyTexture(k);
    }
}

void landscapetexture::start() {
    onebool = false;
    fetchRenderer();
    applyLevelTexture(*this);
}

}  // namespace fg
