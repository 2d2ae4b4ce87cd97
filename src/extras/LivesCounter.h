#pragma once
#include "platform/core/Component.h"

namespace fg {

class Text;

/// The lives counter of the main panel: the number of lives and the time to the next one,
/// refreshed every frame; tapping it opens the lives panel.
class LivesCounter : public Component {
    FG_COMPONENT(LivesCounter)
public:
    Ref<Text> livesText;
    Ref<Text> timeText;

    void update() override;
};

}  // namespace fg
