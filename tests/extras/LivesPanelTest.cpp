// The lives panel (Consume_Add_Life) and its fading alert (LIFEALERT) on a small scene of
// plain objects, against the real lives service and the simulated ads: which notice each
// count of lives raises and when it is raised again, the buttons, and the fade.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "ads/adInitialize.h"
#include "extras/Consume_Add_Life.h"
#include "extras/FadeWithImage.h"
#include "extras/LIFEALERT.h"
#include "extras/LifeAlertCaller.h"
#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"
#include "platform/ui/Ui.h"
#include "services/AdsSdk.h"
#include "services/LivesService.h"
#include "support/TestGame.h"

using namespace fg;

namespace {

// Fixed frame step. Sixty frames make one second of game time, which the frame counts in the fade
// tests rely on.
constexpr float kDt = 1.0f / 60;

// Each test passes through a "Boot" scene that creates the ads objects, then opens the panel with
// a chosen number of lives. Panel and alert talk through string keys in the store: "done" raises a
// message and "no" marks it as handled, and the panel tests write that "no" themselves in place of
// the alert.
class LivesPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With no load delay, the simulated ads do not have to be waited for in game time.
        game.ads().setLoadDelay(0);
        engine.addScene("Boot", [](Scene& s) {
            GameObject* ads = s.createObject("Ads");
            ads->addComponent<AdsManager>();
            auto* init = ads->addComponent<adInitialize>();
            init->BannerId = "banner";
            init->InterstitialId = "interstitial";
            init->admobRewardedVideo = "rewarded";
        });
        // Registers the scene without building it. The panel pointer stays null until open() loads
        // the scene.
        engine.addScene("Lives", [this](Scene& s) { build(s); });
        engine.loadScene("Boot");
        frames(2);
    }

    void build(Scene& s) {
        GameObject* root = s.createObject("Panel");
        panel = root->addComponent<Consume_Add_Life>();
        panel->LivesText = s.createObject("Count", root)->addComponent<Text>();
        panel->TimeToNextLifeText = s.createObject("Time", root)->addComponent<Text>();
        panel->lifechecker = s.createObject("Notice", root);
        // The out-of-lives picture is a child of the notice, while the success picture hangs
        // directly under the panel. A player sees the notice only if both of its objects are on.
        panel->life_failed = s.createObject("Failed", panel->lifechecker.get());
        panel->life_success = s.createObject("Success", root);
        for (GameObject* o :
             {panel->lifechecker.get(), panel->life_failed.get(), panel->life_success.get()}) {
            // All three start hidden, so whatever seen() reports later was switched on by the
            // panel itself.
            o->setActive(false);
        }
    }
    /// Opens the panel with `lives` lives and runs its first frame.
    void open(int lives) {
        // The count is set before the scene loads, so the panel's first frame already finds it.
        game.lives().setLives(lives);
        engine.loadScene("Lives");
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.runFrame(kDt);
        }
    }
    // Runs a panel method by name through the class's operation table, so a renamed or
    // unregistered operation fails here. A failed ASSERT leaves just this helper; the calling test
    // goes on.
    void call(const char* op) {
        const OpInfo* info = panel->classInfo().op(op, 0);
        ASSERT_NE(info, nullptr) << op;
        ASSERT_TRUE(info->call(*panel, {}));
    }
    // Reads the object's own switch and ignores its parents. A null reference counts as hidden.
    static bool shown(const Ref<GameObject>& o) { return o.get() && o->activeSelf(); }
    /// What a player sees: "notice" (the notice with its out-of-lives picture), "full" (the
    /// lives-available picture) or "none".
    std::string seen() const {
        const bool notice = shown(panel->lifechecker) && shown(panel->life_failed);
        const bool full = shown(panel->life_success);
        if (notice && !full) {
            return "notice";
        }
        if (full && !shown(panel->lifechecker) && !shown(panel->life_failed)) {
            return "full";
        }
        if (!notice && !full && !shown(panel->lifechecker) && !shown(panel->life_failed)) {
            return "none";
        }
        // Half-switched states end here, such as the notice on with its picture off. They match
        // none of the expected words, so a test that meets one fails with a readable value.
        return "mixed";
    }
    std::string key(const char* k) { return engine.store().getString(k); }
    void setKey(const char* k, const char* v) { engine.store().setString(k, v); }

    // The clock returns the same moment at every call, so no time passes for the lives service.
    // The exact "10:00" countdown expected below depends on that.
    fg::testing::TestGame game{[] { return int64_t{1798761600}; }};
    Engine& engine = game.engine;
    Consume_Add_Life* panel = nullptr;
};

// Zero and below count as out of lives, 1 and 2 are neutral, and 3 and above are full. The rows -1
// and 5 show that counts beyond the usual range still fall into one of the end groups.
TEST_F(LivesPanelTest, EachCountBelongsToOneNotice) {
    using N = Consume_Add_Life::Notice;
    struct Case {
        int lives;
        N notice;
    };
    for (Case c : {Case{-1, N::OutOfLives}, Case{0, N::OutOfLives}, Case{1, N::Neutral},
                   Case{2, N::Neutral}, Case{3, N::LivesAvailable}, Case{5, N::LivesAvailable}}) {
        EXPECT_EQ(Consume_Add_Life::noticeFor(c.lives), c.notice) << c.lives << " lives";
    }
}

// The panel writes "done" when it enters the full state. Once the key is back at "no", five more
// frames with the same count must not write it again, or the alert would keep returning.
TEST_F(LivesPanelTest, FullLivesShowTheirPictureOnTheFirstFrameAndRaiseTheAlertOnce) {
    open(3);
    EXPECT_EQ(seen(), "full");
    EXPECT_EQ(key("successsprite"), "done");
    EXPECT_EQ(panel->LivesText->text, "3");
    EXPECT_EQ(panel->TimeToNextLifeText->text, "Full");
    setKey("successsprite", "no");  // the alert has shown it
    frames(5);
    EXPECT_EQ(key("successsprite"), "no") << "raised once per entry into the state";
    EXPECT_EQ(seen(), "full");
}

// At 1 life the key is not even created. Dropping to 0 shows the notice and raises the message;
// after that the panel must remember that it has reported this state, so closing holds for 30
// frames even though the count is still 0.
TEST_F(LivesPanelTest, RunningOutShowsTheNoticeOnceAndClosingItKeepsItClosed) {
    open(1);
    EXPECT_EQ(seen(), "none");
    EXPECT_FALSE(engine.store().hasKey("failedsprite"));
    call("consume_life");
    frames(1);
    EXPECT_EQ(game.lives().lives(), 0);
    EXPECT_EQ(seen(), "notice");
    EXPECT_EQ(key("failedsprite"), "done");
    EXPECT_EQ(panel->LivesText->text, "0");
    EXPECT_EQ(panel->TimeToNextLifeText->text, "10:00");
    setKey("failedsprite", "no");
    call("clodebtn");
    frames(30);
    EXPECT_EQ(seen(), "none") << "closed while the count stays at 0";
    EXPECT_EQ(key("failedsprite"), "no");
    call("consume_life");  // nothing to take at 0
    frames(1);
    EXPECT_EQ(game.lives().lives(), 0);
    EXPECT_EQ(seen(), "none");
}

// Going from 0 to 1 enters the neutral state, which hides the notice and clears onetime. That
// re-arms the panel, so the next drop to 0 counts as a new entry and writes "done" once more.
TEST_F(LivesPanelTest, PassingThroughOneRaisesTheNoticeAgain) {
    open(0);
    EXPECT_EQ(seen(), "notice");
    setKey("failedsprite", "no");
    call("add_life");
    frames(1);
    EXPECT_EQ(seen(), "none");
    EXPECT_FALSE(panel->onetime);
    call("consume_life");
    frames(1);
    EXPECT_EQ(seen(), "notice");
    EXPECT_EQ(key("failedsprite"), "done") << "written again on the new entry";
}

// The message is written twice: at once by the button, and again by the next frame when the panel
// enters the full state. Resetting the key to "no" in between lets the test see the two writes
// separately.
TEST_F(LivesPanelTest, FillingFromNothingShowsFullLivesOnTheNextFrame) {
    open(0);
    setKey("failedsprite", "no");
    call("full_life");
    EXPECT_EQ(key("successsprite"), "done");
    // The button clears the flag itself, so the next frame treats the full count as newly entered.
    EXPECT_FALSE(panel->onetime);
    EXPECT_EQ(game.lives().lives(), LivesService::kMaxLives);
    setKey("successsprite", "no");
    frames(1);
    EXPECT_EQ(seen(), "full");
    EXPECT_EQ(key("successsprite"), "done");
    EXPECT_EQ(panel->LivesText->text, "3");
    // At full lives the button raises the alert again, although the state stays.
    setKey("successsprite", "no");
    call("full_life");
    frames(1);
    EXPECT_EQ(key("successsprite"), "done");
}

// The key is a one-shot request from another part of the game. The panel adds the life and answers
// with "no" in the same frame; without that answer the next three frames would each add another.
TEST_F(LivesPanelTest, ALifeRewardedElsewhereIsGivenOnce) {
    open(1);
    setKey("lifeRewarded", "done");
    frames(1);
    EXPECT_EQ(game.lives().lives(), 2);
    EXPECT_EQ(key("lifeRewarded"), "no");
    frames(3);
    EXPECT_EQ(game.lives().lives(), 2);
}

// The button records which reward is wanted before it looks for a video. With no video to show,
// that record stays in the store and must not give a life by itself.
TEST_F(LivesPanelTest, TheVideoButtonWritesTheLifeRewardEvenWithoutAVideo) {
    AdsSdk& sdk = game.ads();
    open(1);
    // Turned off before the ad object is dropped, so that no replacement can be loaded.
    sdk.setFill(false);
    AdsManager::Instance(engine)->rewardedAd.reset();  // no video object at all
    call("REWARDEDVIDEO");
    EXPECT_EQ(engine.store().getInt("freecash"), 30);
    frames(5);
    EXPECT_EQ(game.lives().lives(), 1);
}

// The same button is pressed twice. Closing the first video early leaves the count at 1 and the
// recorded kind in place; finishing the second gives the life, 1 to 2, and sets the kind back to
// 0.
TEST_F(LivesPanelTest, AWatchedVideoGivesALifeAndAVideoClosedEarlyGivesNothing) {
    AdsSdk& sdk = game.ads();
    open(1);
    call("REWARDEDVIDEO");
    // Showing may take a few frames, so the loop waits for it, but for a limited number. If the
    // video never appears, the ASSERT after the loop reports it instead of the test hanging.
    for (int i = 0; i < 10 && !sdk.rewardedShowing(); ++i) {
        frames(1);
    }
    ASSERT_TRUE(sdk.rewardedShowing());
    ASSERT_TRUE(sdk.closeShowing());
    frames(3);
    EXPECT_EQ(game.lives().lives(), 1);
    EXPECT_EQ(engine.store().getInt("freecash"), 30) << "the kind waits for the next reward";

    call("REWARDEDVIDEO");
    // A longer limit than for the first video: 60 frames, or one second of game time.
    for (int i = 0; i < 60 && !sdk.rewardedShowing(); ++i) {
        frames(1);
    }
    ASSERT_TRUE(sdk.rewardedShowing());
    ASSERT_TRUE(sdk.finishRewarded());
    frames(3);
    EXPECT_EQ(game.lives().lives(), 2);
    EXPECT_EQ(engine.store().getInt("freecash"), 0);
}

// --- the alert ----------------------------------------------------------------------------

class LifeAlertTest : public LivesPanelTest {
protected:
    // Hides the base class's build() and does not override it, as neither is virtual. The "Lives"
    // scene registered by the base therefore still builds the panel, and the "Alert" scene builds
    // this one.
    void build(Scene& s) {
        GameObject* o = s.createObject("Alert");
        image = o->addComponent<Image>();
        // Neither white nor opaque, so the tests can see that an activation resets both the colour
        // and the alpha.
        image->color = Color(1, 0, 0, 0.3f);
        alert = o->addComponent<LIFEALERT>();
        alert->FadeOutSpeed = 0.5f;
        alert->LifeAlertSUCESS = s.createObject("Success", o);
        alert->LifeAlertFail = s.createObject("Fail", o);
        alert->LifeAlertSUCESS->setActive(false);
        alert->LifeAlertFail->setActive(false);
        auto* t = alert->LifeAlertSUCESS->addComponent<Text>();
        // Green, to show that the label takes over the image's alpha but keeps its own colour.
        t->color = Color(0, 1, 0, 1);
        alert->LifeAlertSUCESS->addComponent<FadeWithImage>()->source = image;
        // Hidden at first, so the alert does not react until a test activates it.
        o->setActive(false);
    }
    void SetUp() override {
        // The base part has to come first: it registers and runs the boot scene. The panel scene
        // is registered as well but not loaded, so panel stays null in these tests.
        LivesPanelTest::SetUp();
        engine.addScene("Alert", [this](Scene& s) { build(s); });
        engine.loadScene("Alert");
        frames(1);
    }
    /// Shows the alert's object, as its panel does.
    void activate() {
        // Switching off first guarantees a real change from hidden to shown, also if the alert is
        // still up from an earlier message.
        alert->gameObject()->setActive(false);
        alert->gameObject()->setActive(true);
    }
    /// Frames until the image is switched off, up to `limit`.
    int framesToFade(int limit = 600) {
        // The default limit of 600 frames is ten seconds. A fade that does not end returns the
        // limit and so fails the caller's upper bound.
        int n = 0;
        while (image->enabled() && n < limit) {
            frames(1);
            ++n;
        }
        return n;
    }

    Image* image = nullptr;
    LIFEALERT* alert = nullptr;
};

// The keys are read and answered during the activation itself, as no frame runs before the checks.
// Success goes first: with both keys at "done", its message is shown and reset while the failure
// stays raised for a later activation. Empty keys show nothing and stay empty.
TEST_F(LifeAlertTest, ShowsTheMessageThatWasRaisedAndTakesItDown) {
    struct Case {
        const char* success;
        const char* failed;
        bool successShown;
        bool failShown;
        const char* successAfter;
        const char* failedAfter;
    };
    for (Case c :
         {Case{"done", "no", true, false, "no", "no"}, Case{"no", "done", false, true, "no", "no"},
          Case{"done", "done", true, false, "no", "done"},  // one message at a time
          Case{"no", "no", false, false, "no", "no"}, Case{"", "", false, false, "", ""}}) {
        SCOPED_TRACE(std::string(c.success) + " / " + c.failed);
        // Reloading gives each row a new alert with both pictures hidden. The store outlives the
        // scene, so the keys are set after it.
        engine.loadScene("Alert");
        frames(1);
        setKey("successsprite", c.success);
        setKey("failedsprite", c.failed);
        activate();
        EXPECT_EQ(alert->LifeAlertSUCESS->activeSelf(), c.successShown);
        EXPECT_EQ(alert->LifeAlertFail->activeSelf(), c.failShown);
        EXPECT_EQ(key("successsprite"), c.successAfter);
        EXPECT_EQ(key("failedsprite"), c.failedAfter);
    }
}

// Alpha drops by speed times frame time, here 0.5 / 60 per frame. After 60 frames about 0.5 is
// left, and after about 120 the image is switched off. The bounds allow for the frame in which the
// fade starts and for rounding.
TEST_F(LifeAlertTest, FadesOutInTwoSecondsAtHalfASecondRate) {
    setKey("successsprite", "done");
    activate();
    frames(1);  // the image is looked up when the component starts
    EXPECT_TRUE(image->enabled());
    EXPECT_FLOAT_EQ(image->color.r, 1) << "white while it fades";
    frames(59);
    EXPECT_NEAR(image->color.a, 0.5f, 0.02f) << "half gone after one second";
    const Text* label = alert->LifeAlertSUCESS->getComponent<Text>();
    EXPECT_NEAR(label->color.a, image->color.a, 1e-6) << "the message fades with it";
    EXPECT_FLOAT_EQ(label->color.g, 1) << "in its own colour";
    const int more = framesToFade();
    EXPECT_GE(60 + more, 119);
    EXPECT_LE(60 + more, 123) << "invisible after about two seconds at 60 frames a second";
    EXPECT_FALSE(image->enabled());
    EXPECT_FLOAT_EQ(image->color.a, 0);
    // The label copies its alpha from the image, so it gets one more frame to take over the final
    // 0.
    frames(1);
    EXPECT_FLOAT_EQ(label->color.a, 0);
}

// The rows share one alert, so from the second row on the image starts out switched off by the
// fade before it. At speed 2 the fade takes about 60 / 2 = 30 frames, and 29 to 32 are accepted.
TEST_F(LifeAlertTest, TheFadeFollowsTheSpeedAndEveryActivationShowsTheAlertAgain) {
    struct Case {
        float speed;
        int frames;  // about 60 / speed
    };
    for (Case c : {Case{0.5f, 120}, Case{1.0f, 60}, Case{2.0f, 30}}) {
        alert->FadeOutSpeed = c.speed;
        setKey("failedsprite", "done");
        activate();
        frames(1);
        ASSERT_TRUE(image->enabled()) << "shown again after an earlier fade";
        // No more than one step may be gone after the first frame. At speed 2 that is 2 / 60, so
        // alpha must still be at least about 0.967.
        EXPECT_GE(image->color.a, 1 - c.speed * kDt - 1e-6f) << c.speed;
        // The added 1 is the frame already run above.
        const int n = 1 + framesToFade();
        EXPECT_GE(n, c.frames - 1) << c.speed;
        EXPECT_LE(n, c.frames + 2) << c.speed;
        EXPECT_TRUE(alert->LifeAlertFail->activeSelf());
    }
}

TEST_F(LifeAlertTest, BeforeTheImageIsLookedUpTheFadeWaits) {
    // Shown in the frame the scene is built: the routine starts before the component does.
    engine.addScene("AlertShown", [this](Scene& s) {
        build(s);
        // Undoes the hiding at the end of build(), so the alert is active from the moment the
        // scene exists.
        alert->gameObject()->setActive(true);
    });
    engine.loadScene("AlertShown");
    frames(2);  // built and shown, then the first wait of the fade
    ASSERT_NE(alert->img.get(), nullptr);
    EXPECT_TRUE(image->enabled());
    // One step at speed 0.5 takes about 0.0083, so two steps would leave 0.983 and three 0.975.
    // The bound fails if the fade runs ahead of the component's start.
    EXPECT_GT(image->color.a, 0.98f) << "no alpha lost before the look-up";
    EXPECT_GE(framesToFade(), 118);
}

// The panel's caller brings the alert up whenever a message is raised, and takes it down
// with the panel.
TEST_F(LifeAlertTest, TheCallerBringsTheAlertUpForEachMessage) {
    engine.addScene("Caller", [this](Scene& s) {
        build(s);
        GameObject* window = s.createObject("Window");
        // As a child of the window, the alert is hidden together with it. The caller sits on the
        // window and so keeps running while the alert itself is switched off.
        alert->gameObject()->setParent(window, false);
        window->addComponent<LifeAlertCaller>()->alert = alert->gameObject();
    });
    engine.loadScene("Caller");
    frames(2);
    EXPECT_FALSE(alert->gameObject()->activeSelf()) << "nothing to say";
    setKey("successsprite", "done");
    frames(1);
    EXPECT_TRUE(alert->gameObject()->activeInHierarchy());
    EXPECT_TRUE(alert->LifeAlertSUCESS->activeSelf());
    EXPECT_EQ(key("successsprite"), "no");
    // Half a second of fading at speed 0.5 leaves alpha near 0.75. The second message must lift it
    // above 0.95, which just a restarted fade can do.
    frames(30);
    setKey("failedsprite", "done");
    frames(1);
    EXPECT_TRUE(alert->LifeAlertFail->activeSelf());
    EXPECT_FALSE(alert->LifeAlertSUCESS->activeSelf());
    EXPECT_EQ(key("failedsprite"), "no");
    EXPECT_GT(image->color.a, 0.95f) << "the fade starts again";
    engine.find("Window")->setActive(false);
    // Checked without running a frame, so the caller must switch the alert's own flag off as the
    // window is hidden. Otherwise the alert would reappear with the window.
    EXPECT_FALSE(alert->gameObject()->activeSelf()) << "down with its panel";
    engine.find("Window", true)->setActive(true);
    frames(1);
    EXPECT_FALSE(alert->gameObject()->activeSelf()) << "no old message when it opens again";
}

}  // namespace
