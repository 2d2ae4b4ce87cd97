#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "state/SharedState.h"

namespace fg {

/// The main menu's panels: named buttons, the level grid of the stored mode and tractor,
/// the lives gate in front of a level and the start of the farm level, the escape key and
/// the menu's sound buttons.
class GuiManagers : public Component, public GuiManagersShared {
    FG_COMPONENT(GuiManagers)
public:
    /// 0 main, 1 level selection, 2 exit dialog, 3 loading, 4 garage, 5 mode selection.
    std::vector<Ref<GameObject>> Guipanels;
    Ref<GameObject> Sound_On;
    Ref<GameObject> Sound_Off;
    Ref<GameObject> levelsPanel;       // child n - 1: the button of level n
    Ref<GameObject> levelLockedPanel;  // child n - 1: the lock over level n
    Ref<GameObject> checklife;         // the no-lives notice

    void start() override;
    void update() override;

    void GuiButtons(const std::string& btn);
    void lvlSelection(int lvl);
    void Openlinks(const std::string& btn);
    void SoundOn();
    void SoundOff();
    void backfromLevel();

    /// Frame waits before the interstitial and before the farm level loads.
    static constexpr int kInterstitialFrames = 21;
    static constexpr int kLoadFrames = 81;

private:
    Routine loadLevelAfterFrames();
    Routine interstitialAfterFrames();
};

}  // namespace fg
