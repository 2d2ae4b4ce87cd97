#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "state/SharedState.h"

namespace fg {

class Text;

/// Runs one farm level: places the vehicle, draws the time limit, counts down, watches for
/// the end (civilian hit, win, time-out or wreck), pauses and handles the panels' buttons.
class GameManager : public Component, public GameManagerShared {
    FG_COMPONENT(GameManager)
public:
    Ref<GameObject> rcc;
    std::vector<Ref<GameObject>> panels;  // 0 pause, 1 complete bg, 2 failed bg, 3 controls
    bool ispasue = false;
    int _targetTimeCount = 100;
    Ref<Text> _timer;
    Ref<GameObject> LevelStart;
    Ref<GameObject> MapCam;
    std::vector<Ref<GameObject>> Levels;  // environment of layout L at L - 1
    Ref<GameObject> failedPanel;
    Ref<GameObject> completePanel;
    Ref<GameObject> completePaneltext;
    Ref<GameObject> failedPaneltext;
    bool isgameover = true;

    void awake() override;
    void start() override;
    void update() override;

    void Pause();
    void Resume();
    void Restart();
    void MainMenu();
    void Next();
    void SKIP();
    void completeBGText();
    void completeBG();
    void failedBGText();
    void failedBG();
    // Run as timed calls one second after the level's end is seen.
    void GameWin();
    void Gameover();

    /// The countdown label: minutes, ":" and seconds, without leading zeros (65 -> "1:5").
    static std::string timerText(int remaining);

private:
    void startPanelAds();
    void stopPanelAds();
    void showBannersOfPlay();

    // The pause panel's ad moments still waiting for their frames.
    std::vector<RoutineId> panelAds_;
};

}  // namespace fg
