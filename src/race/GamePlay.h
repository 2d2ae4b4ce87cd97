#pragma once
#include <array>
#include <string>

#include "platform/core/Component.h"

namespace fg {

class Text;

/// Runs one bicycle race: the countdown, the race clock, the per-colour sets of bicycle,
/// controls, HUD and banners, the pause, and the win, lose and time-up panels.
class GamePlay : public Component {
    FG_COMPONENT(GamePlay)
public:
    Ref<GameObject> GamePause;
    Ref<GameObject> GameFailed;
    Ref<GameObject> GameFailed1;
    Ref<GameObject> GameComplete;
    Ref<GameObject> HUD;
    Ref<GameObject> HUD1;
    Ref<GameObject> HUD2;
    Ref<GameObject> HUD3;
    Ref<GameObject> TimeupFail;
    bool failedTime = false;
    bool ispause = false;
    /// Race time left, seconds.
    float timer = 200;
    Ref<Text> text1;
    Ref<Text> textOneT1;
    Ref<Text> text2;
    Ref<Text> textOneT2;
    Ref<Text> text3;
    Ref<Text> textOneT3;
    Ref<Text> text4;
    Ref<Text> textOneT4;
    /// The countdown before the start, seconds.
    float timer2 = 4;
    Ref<GameObject> canvas1;
    Ref<GameObject> canvas2;
    Ref<GameObject> canvas3;
    Ref<GameObject> canvas4;
    Ref<GameObject> CycleRed;
    Ref<GameObject> CycleBlue;
    Ref<GameObject> CycleYellow;
    Ref<GameObject> CycleGreen;
    Ref<GameObject> wintext1;
    Ref<GameObject> wintext2;
    Ref<GameObject> wintext3;
    Ref<GameObject> wintext4;
    Ref<GameObject> lostext1;
    Ref<GameObject> lostext2;
    Ref<GameObject> lostext3;
    Ref<GameObject> lostext4;
    Ref<GameObject> losduetoTime1;
    Ref<GameObject> losduetoTime2;
    Ref<GameObject> losduetoTime3;
    Ref<GameObject> losduetoTime4;
    Ref<GameObject> opp1;
    Ref<GameObject> opp2;
    Ref<GameObject> opAni1;
    Ref<GameObject> opAni2;

    void start() override;
    void update() override;

    void Pause();
    void Resume();
    void Restart();
    void Home();
    void Next();
    void GamePausePanel();
    void winImg();
    void losImg();
    void GameCompletePanel();
    void GameFailPanel();
    void GameFailPanel1();
    void TimesUp();
    /// The race's alarm chime: 20 s after the start, then after 20 and 10 s in turn.
    void alarm();
    /// Second half of the time-up: the panel two seconds after the banner.
    void showTimeupPanel();

    /// A number of seconds as the clock shows it: no decimals, halves to the even neighbour.
    static std::string wholeSeconds(float seconds);

private:
    /// Index 0..3 of the chosen colour, or -1 when GameMenu.Cycle is outside 1..4.
    static int cycleIndex();
    std::array<Ref<GameObject>*, 4> huds() { return {&HUD, &HUD1, &HUD2, &HUD3}; }
    std::array<Ref<GameObject>*, 4> canvases() { return {&canvas1, &canvas2, &canvas3, &canvas4}; }
    std::array<Ref<GameObject>*, 4> cycles() {
        return {&CycleRed, &CycleBlue, &CycleYellow, &CycleGreen};
    }
    std::array<Ref<GameObject>*, 4> winBanners() {
        return {&wintext1, &wintext2, &wintext3, &wintext4};
    }
    std::array<Ref<GameObject>*, 4> loseBanners() {
        return {&lostext1, &lostext2, &lostext3, &lostext4};
    }
    std::array<Ref<GameObject>*, 4> timeBanners() {
        return {&losduetoTime1, &losduetoTime2, &losduetoTime3, &losduetoTime4};
    }
    std::array<Ref<Text>*, 4> clockTexts() { return {&text1, &text2, &text3, &text4}; }
    std::array<Ref<Text>*, 4> countdownTexts() {
        return {&textOneT1, &textOneT2, &textOneT3, &textOneT4};
    }
    /// Shows entry `cycleIndex()` of a set and hides the other three.
    static void showOnly(const std::array<Ref<GameObject>*, 4>& set);
    static void showAll(const std::array<Ref<GameObject>*, 4>& set, bool shown);
    void hideControlsAndHuds();
    void findOpponents();
    void opponentsPlay(bool play);
    void writeCountdown(const std::string& s);

    bool alarmLongNext_ = true;
};

}  // namespace fg
