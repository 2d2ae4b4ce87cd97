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

    Ref<GameObject> settingPanel;
    Ref<GameObject> PausePanel;
    Ref<GameObject> failedPanel;
    Ref<GameObject> completePanel;
    Ref<GameObject> completePaneltext;
    Ref<GameObject> failedPaneltext;
    float totalTime = kTimeLimit;
    Ref<Text> timer;
    bool onetime = false;   // the time-out has been handled
    bool onetimeC = false;  // a completion has been taken

    void start() override;
    void update() override;

    void setingtex();
    void close();
    void pause();
    void resumebtn();
    void nextbtn();
    void menubtn();
    void restartbtn();
    void rewardedVideo();
    void UpdateLevelTimer(float totalSeconds);
    void completeBGText();
    void completeBG();
    void failedBGText();
    void failedBG();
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
