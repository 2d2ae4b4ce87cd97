/*
 * Plays the click, then loads the named scene in the background. A name the engine has no index
 * for is logged and the current menu stays.
 */
#include "menu/MenuLink.h"

#include "audio/Bgsoundscript.h"
#include "platform/engine/Engine.h"

namespace fg {

FG_REFLECT(MenuLink, b) {
    b.field("scene", &MenuLink::scene);
    b.op("open", &MenuLink::open);
}

void MenuLink::open() {
    playClick(world());
    if (engine().sceneIndex(scene) < 0) {
        log().warn("menu link '" + gameObject()->name() + "': no scene named \"" + scene + "\"");
        return;
    }
    engine().loadSceneAsync(scene);
}

}  // namespace fg
