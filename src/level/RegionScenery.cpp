#include "level/RegionScenery.h"

#include "level/Level2Enable.h"
#include "platform/core/GameObject.h"
#include "state/SharedState.h"

namespace fg {

FG_REFLECT(RegionScenery, b) {
    b.field("regions", &RegionScenery::regions);
}

int RegionScenery::currentRegion() {
    const int n = GuiManagersShared::lvlNumber;
    // The layouts pair up on a region: 1 and 2 on the first, 3 and 4 on the second...
    return (levelLayout(n < 1 ? 1 : n) - 1) / 2;
}

void RegionScenery::start() {
    const int current = currentRegion();
    for (size_t i = 0; i < regions.size(); ++i) {
        if (GameObject* r = regions[i].get()) {
            r->setActive(static_cast<int>(i) == current);
        }
    }
}

}  // namespace fg
