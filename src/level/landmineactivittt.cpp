/*
 * Switches the landmine group on in each frame while the level number is not 1; nothing here hides
 * it.
 */
#include "level/landmineactivittt.h"

#include "state/SharedState.h"

namespace fg {

FG_REFLECT(landmineactivittt, b) {
    b.field("landminn", &landmineactivittt::landminn);
}

void landmineactivittt::update() {
    if (GuiManagersShared::lvlNumber != 1) {
        if (GameObject* m = landminn.get()) {
            m->setActive(true);
        }
    }
}

}  // namespace fg
