/*
 * Fetches the renderer once at start and applies no texture there.
 */
#include "menu/changetexture.h"

namespace fg {

FG_REFLECT(changetexture, b) {
    TextureSkin::describeSteps(b);
}

void changetexture::start() {
    fetchRenderer();
}

}  // namespace fg
