#pragma once
#include <string>

#include "platform/core/Component.h"

namespace fg {

class Text;

/// Runs a task level: a 250 s countdown while "fieldRipe" is 20, the completion signal
/// "completeBG" = 10 from the level's farm task, the time-out that writes "faileddd" = 10,
/// and the pause, settings, complete and failed panels with their buttons and ads.
class gameScript : public Component {
    FG_COMPONENT(gameScript)
public:
    static constexpr float kTimeLimit = 250;

    Ref<GameObject> settingsPanel;
    Ref<GameObject> pausePanel;
    Ref<GameObject> failedPanel;
    Ref<GameObject> completePanel;
    Ref<GameObject> completeCaption;
    Ref<GameObject> failedCaption;
    float totalTime = kTimeLimit;
    Ref<Text> timer;
    bool timeUpHandled = false;    // the time-out has been handled
    bool completionTaken = false;  // a completion has been taken

    void start() override;
    void update() override;

    void openSettings();
    void closeSettings();
    void pause();
    void resume();
    void next();
    void toMenu();
    void restart();
    void rewardedVideo();
    void showTime(float totalSeconds);
    void showCompleteCaption();
    void showCompletePanel();
    void showFailedCaption();
    void showFailedPanel();
    /// Three seconds into the level: the play layout of the banners (bottom centre only).
    void showPlayBanners();

    /// The countdown label: "Timer:" then two-digit minutes and seconds, the seconds
    /// rounded half to even (250 -> "Timer:04:10", 59.5 -> "Timer:01:00"). A moment past
    /// zero shows as zero.
    static std::string timerText(float totalSeconds);

private:
    void startPanelAds();
    Routine panelBannersAfterFrames(int frames);
};

}  // namespace fg
