#pragma once
#include "platform/core/Component.h"

namespace fg {

/// The main menu's doors to the two side games, the bicycle race's menu and the bus
/// showroom, and the side games' door back to the main menu. Each shows the loading panel
/// and loads its scene.
class SideModes : public Component {
    FG_COMPONENT(SideModes)
public:
    /// The main menu's loading panel, shown while the side game loads.
    Ref<GameObject> loading;

    void OpenRace();
    void OpenShowroom();
    void BackToFarm();

private:
    void open(const char* scene);
};

}  // namespace fg
