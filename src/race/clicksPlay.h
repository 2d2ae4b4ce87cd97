#pragma once
#include "platform/core/Component.h"

namespace fg {

/// The race's simple pause: the escape key (or its buttons) slows the game almost to a
/// stop and swaps the pause button for the paused sign; it also leads to the game's first
/// scene and restarts the race.
class clicksPlay : public Component {
    FG_COMPONENT(clicksPlay)
public:
    Ref<GameObject> interactive;
    Ref<GameObject> pauseImage;
    bool paused = false;

    void start() override;
    void update() override;

    void onPause();
    void onPauseExit();
    void menu();
    void Restart();
};

}  // namespace fg
