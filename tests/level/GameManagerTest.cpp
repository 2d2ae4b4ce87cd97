// The farm level's session: time limit, countdown label, end watch order, rewards, restart
// through the lives gate and the pause panel's ads.

#include <gtest/gtest.h>

#include "ads/AdsManager.h"
#include "ads/adInitialize.h"
#include "level/GameManager.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"
#include "platform/ui/Ui.h"
#include "services/ProcessServices.h"
#include "state/SharedState.h"
#include "support/TestGame.h"

using namespace fg;

namespace {

// Builds a cut-down farm level in code and checks the level session by what it leaves behind:
// active panels, label text, store values, lives and ads. SetUp() registers the level as scene GP1
// beside Boot and MainMenu, and startLevel() sets the shared level number, loads GP1 and runs a
// frame. The tests then raise the shared end flags or call Pause(), Resume() or Restart() on the
// manager, and run frames until the delayed steps have come. Store and lives carry over from one
// level start to the next, which the tests of rewards and restarts rely on.
void buildLevel(Scene& s) {
    GameObject* ads = s.createObject("Ads");
    ads->addComponent<AdsManager>();
    auto* init = ads->addComponent<adInitialize>();
    init->BannerId = "b";
    init->InterstitialId = "i";
    init->admobRewardedVideo = "r";
    GameObject* gmObj = s.createObject("GameManager");
    auto* gm = gmObj->addComponent<GameManager>();
    auto hidden = [&s](const char* name) {
        GameObject* o = s.createObject(name);
        o->setActive(false);
        return o;
    };
    // The panels are given by position, so their order matters: pause, complete background, failed
    // background, controls. Just the controls start visible, as while driving.
    gm->panels = {hidden("pause"), hidden("completeBg"), hidden("failedBg"),
                  s.createObject("controls")};
    gm->completePanel = hidden("completePanel");
    gm->failedPanel = hidden("failedPanel");
    gm->completePaneltext = hidden("completeCaption");
    gm->failedPaneltext = hidden("failedCaption");
    gm->MapCam = s.createObject("MapCam");
    // The label's parent starts hidden, so a test can see that the manager shows it.
    GameObject* hud = hidden("hud");
    gm->_timer = s.createObject("timer", hud)->addComponent<Text>();
    GameObject* starts = s.createObject("LevelStart");
    for (int i = 0; i < 20; ++i) {
        // Marker m0 stands at x = 0, m1 at x = 1 and so on, so the vehicle's x tells which marker
        // was used: level 17 ends up at 16, on m16.
        s.createObject("m" + std::to_string(i), starts)->transform().setPosition({float(i), 0, 0});
    }
    gm->LevelStart = starts;
    gm->rcc = s.createObject("Vehicle");
    GameObject* envs = s.createObject("envs");
    for (int i = 0; i < 14; ++i) {
        GameObject* e = s.createObject("env" + std::to_string(i + 1), envs);
        e->setActive(false);
        gm->Levels.push_back(e);
    }
}

class GameManagerTest : public ::testing::Test {
protected:
    // Scenes are registered here but none is loaded, so a test can still set up the store, the
    // lives or the random seed before startLevel().
    void SetUp() override {
        engine.addScene("Boot", [](Scene&) {});
        engine.addScene("MainMenu", [](Scene& s) { s.createObject("menu"); });
        engine.addScene("GP1", buildLevel);
    }
    void startLevel(int n) {
        // The number has to be set before the load, because the level being started takes its time
        // limit, marker and environment from it.
        GuiManagersShared::lvlNumber = n;
        engine.loadScene("GP1");
        frames(1);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.runFrame(1.0f / 60);
        }
    }
    // Looked up afresh on each call, since loading the level again builds a new manager and a kept
    // pointer would belong to the old scene.
    GameManager* gm() { return engine.findObjectOfType<GameManager>(); }
    // A name that is not found counts as not shown.
    bool on(const char* name) {
        GameObject* o = engine.find(name, true);
        return o && o->activeSelf();
    }
    fg::testing::TestGame game;
    Engine& engine = game.engine;
};

TEST(GameManagerTimerTest, LabelHasNoLeadingZeros) {
    struct Case {
        int remaining;
        const char* text;
    };
    // Minutes are the whole part of seconds over 60 and seconds the remainder, neither padded: 65
    // is 1 and 5, so "1:5", and 600 is 10 and 0, so "10:0".
    for (Case c : {Case{65, "1:5"}, Case{600, "10:0"}, Case{59, "0:59"}, Case{119, "1:59"},
                   Case{1, "0:1"}}) {
        EXPECT_EQ(GameManager::timerText(c.remaining), c.text);
    }
}

TEST_F(GameManagerTest, TimeLimitRangesByLevel) {
    for (int seed = 0; seed < 40; ++seed) {
        for (auto [level, lo, hi] :
             {std::tuple{10, 60, 119}, {1, 60, 119}, {11, 100, 109}, {200, 100, 109}}) {
            // Seeded before the level starts because the limit is drawn during the start. Levels
            // 10 and 11 sit on either side of the change from 60-119 to 100-109 seconds.
            engine.random().seed(static_cast<uint64_t>(seed));
            startLevel(level);
            int t = gm()->_targetTimeCount;
            EXPECT_GE(t, lo) << "level " << level;
            EXPECT_LE(t, hi) << "level " << level;
        }
    }
}

TEST_F(GameManagerTest, PlacesTheVehicleAndShowsTheLayoutsEnvironment) {
    startLevel(17);  // layout 3
    EXPECT_FLOAT_EQ(engine.find("Vehicle")->transform().position().x, 16.0f);
    EXPECT_TRUE(on("envs/env3"));
    EXPECT_FALSE(on("envs/env2"));
    EXPECT_TRUE(on("hud")) << "the timer's parent is shown";
    EXPECT_EQ(engine.store().getString("rrcc_control"), "noO");
}

TEST_F(GameManagerTest, WinBeatsAWreckInTheSameFrame) {
    startLevel(2);
    GameManagerShared::gamewin = true;
    GameManagerShared::gameover = true;
    frames(1);
    EXPECT_TRUE(gm()->isInvoking("GameWin"));
    EXPECT_FALSE(gm()->isInvoking("Gameover"));
    // 61 frames are just over one second, by which the caption must be up; 121 more are just over
    // two seconds, by which the panel must follow.
    frames(61);
    EXPECT_TRUE(on("completeCaption"));
    frames(121);
    EXPECT_TRUE(on("completePanel"));
    EXPECT_FALSE(on("failedPanel"));
}

TEST_F(GameManagerTest, CivilianHitBeatsAWinInTheSameFrame) {
    startLevel(2);
    // The civilian hit reaches the manager as a reason in the store, not as a flag, so both
    // endings are waiting when the next frame runs.
    engine.store().setString("innocentinjured", "injured");
    GameManagerShared::gamewin = true;
    frames(1);
    EXPECT_TRUE(gm()->isInvoking("Gameover"));
    EXPECT_FALSE(gm()->isInvoking("GameWin"));
    frames(200);
    EXPECT_TRUE(on("failedPanel"));
    EXPECT_FALSE(on("completePanel"));
}

TEST_F(GameManagerTest, TimeOutFailsOneSecondLaterWithItsReason) {
    startLevel(3);
    // Set after startLevel(), which chooses a limit of its own and would overwrite this one.
    gm()->_targetTimeCount = 2;
    frames(60);
    EXPECT_EQ(gm()->_timer->text, "0:1");
    // The first 60 frames took the count from 2 to 1. These 61 run it out, which writes the reason
    // at once, while the caption needs the second after that.
    frames(61);
    EXPECT_EQ(engine.store().getString("innocentinjured"), "timefinished");
    EXPECT_EQ(gm()->_timer->text, "0:1") << "the label keeps its last text";
    EXPECT_FALSE(on("failedCaption"));
    frames(61);
    EXPECT_TRUE(on("failedCaption"));
}

TEST_F(GameManagerTest, CompletionPaysAndRaisesTheCounterOfModeAndTractor) {
    Store& st = engine.store();
    st.setInt("modeselect", 2);
    st.setInt("carselectednow", 4);
    // One counter starts below the level played and one above it, so both outcomes show: levels04
    // rises from 1 to 3, and levels stays at 5 and is not lowered to 3.
    st.setInt("levels04", 1);
    st.setInt("levels", 5);
    game.lives().setLives(1);
    startLevel(3);
    GameManagerShared::gamewin = true;
    frames(200);
    EXPECT_EQ(st.getInt("levels04"), 3);
    EXPECT_EQ(st.getInt("levels"), 5);
    EXPECT_EQ(st.getInt("Completedscore"), 5);
    EXPECT_EQ(st.getInt("totalCash"), 100);
    EXPECT_EQ(game.lives().lives(), 2);
    // The same level again pays again but records nothing new.
    startLevel(3);
    GameManagerShared::gamewin = true;
    frames(200);
    EXPECT_EQ(st.getInt("levels04"), 3);
    EXPECT_EQ(st.getInt("Completedscore"), 5);
    EXPECT_EQ(st.getInt("totalCash"), 200);
    EXPECT_EQ(game.lives().lives(), 3);
}

TEST_F(GameManagerTest, NoModeChosenPaysCashButRecordsNoCounter) {
    Store& st = engine.store();
    startLevel(5);
    // Level 5 is finished with the counter already at 5, the equal case.
    st.setInt("levels", 5);
    GameManagerShared::gamewin = true;
    frames(200);
    EXPECT_EQ(st.getInt("totalCash"), 100);
    for (const char* key : {"levels0", "levels00", "levels000", "levels0000"}) {
        // hasKey() is asked instead of the value, so a counter written as 0 would be noticed too.
        EXPECT_FALSE(st.hasKey(key)) << key;
    }
    EXPECT_EQ(st.getInt("levels"), 5);
    EXPECT_EQ(st.getInt("Completedscore"), 2) << "levels written again at equal value";
}

TEST_F(GameManagerTest, RestartGoesThroughTheLivesGate) {
    game.lives().setLives(0);
    startLevel(1);
    // With no lives the restart ends in the menu, and the count must stay at 0 and not go
    // negative.
    gm()->Restart();
    frames(10);
    EXPECT_EQ(engine.activeScene().name(), "MainMenu");
    EXPECT_EQ(game.lives().lives(), 0);

    game.lives().setLives(2);
    startLevel(1);
    gm()->Restart();
    frames(1);
    EXPECT_EQ(engine.activeScene().name(), "GP1");
    // GP1 was the active scene before the restart as well, so the life spent, 2 to 1, is what
    // shows that the gate let it through.
    EXPECT_EQ(game.lives().lives(), 1);
}

TEST_F(GameManagerTest, PauseAdsComeOnTimeWhileThePanelStays) {
    startLevel(2);
    frames(60);  // let the ads load
    gm()->Pause();
    // At this scale a frame of 1/60 s moves game time by less than two microseconds, so ads due 16
    // and 26 frames after the pause cannot be waiting for ordinary game seconds.
    EXPECT_FLOAT_EQ(engine.time().timeScale, 0.0001f);
    EXPECT_TRUE(on("pause"));
    EXPECT_FALSE(on("controls"));
    frames(15);
    EXPECT_FALSE(game.ads().adVisible("medium").value());
    frames(2);
    EXPECT_TRUE(game.ads().adVisible("medium").value()) << "banners 16 frames after pause";
    EXPECT_FALSE(game.ads().interstitialShowing());
    frames(9);
    EXPECT_TRUE(game.ads().interstitialShowing()) << "interstitial 26 frames after";
}

TEST_F(GameManagerTest, AResumeBeforeThePauseAdsKeepsThemOutOfTheDrive) {
    startLevel(2);
    frames(60);
    gm()->Pause();
    // Five frames is before either ad is due, so both are still pending when the drive resumes.
    frames(5);
    gm()->Resume();
    EXPECT_FLOAT_EQ(engine.time().timeScale, 1.0f);
    EXPECT_TRUE(on("controls"));
    // With the 5 paused frames this makes 45 since the pause, well past the 16 and 26 at which the
    // ads would have come.
    frames(40);
    // The medium rectangle would lie over the steering wheel, an interstitial over the road.
    EXPECT_FALSE(game.ads().adVisible("medium").value());
    EXPECT_FALSE(game.ads().adVisible("topright").value());
    EXPECT_TRUE(game.ads().adVisible("topcentre").value());
    EXPECT_FALSE(game.ads().interstitialShowing());
    // A later pause brings its ads as usual.
    gm()->Pause();
    // One frame past the later of the two, so both must be up; the earlier resume must not have
    // blocked the ads of this new pause.
    frames(27);
    EXPECT_TRUE(game.ads().adVisible("medium").value());
    EXPECT_TRUE(game.ads().interstitialShowing());
}

}  // namespace
