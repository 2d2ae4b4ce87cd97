#pragma once
#include "platform/core/Component.h"
#include "platform/ui/Ui.h"

namespace fg {

/// The lock picture of one task-level button: the button shows `lockedSprite` exactly while the
/// task grid leaves it shut, that is while its level is above "levels" + 1, and its own
/// picture again once the counter opens it.
class Levels : public Component {
    FG_COMPONENT(Levels)
public:
    int levelNumber = 0;
    Sprite lockedSprite;

    void start() override;
    void update() override;

    /// Whether the grid leaves level `level` shut at counter value `levels`.
    static bool shut(int level, int levels) { return level > levels + 1; }

private:
    void refresh();

    Sprite open_;
    bool haveOpen_ = false;
};

}  // namespace fg
