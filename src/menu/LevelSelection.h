#pragma once
#include <vector>

#include "platform/core/Component.h"

namespace fg {

/// The plain task-level grid: opens buttons 1 to "levels" + 1 as the counter stood when
/// the grid started, again every frame (so buttons closed by something else reopen).
class LevelSelection : public Component {
    FG_COMPONENT(LevelSelection)
public:
    int unlockedLevels = 0;
    std::vector<Ref<GameObject>> levelButtons;

    void start() override;
    void update() override;

private:
    void openButtons();
};

}  // namespace fg
