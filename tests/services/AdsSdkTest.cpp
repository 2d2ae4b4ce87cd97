// The simulated outside services: the ads SDK (loads, fill, delays, forced failures, the
// full-screen ads and the player's actions, what is on screen) and push messaging. Events
// must never arrive inside the call that caused them, so most checks look right after the
// call and again after a frame.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"
#include "services/AdPlacement.h"
#include "services/AdsSdk.h"
#include "services/BannerView.h"
#include "services/InterstitialAd.h"
#include "services/PushService.h"
#include "services/RewardedAd.h"
#include "support/TestGame.h"

using namespace fg;

namespace {

// One frame at 60 frames per second. The ads and push services queue their events and hand them
// out as the engine runs frames, so the tests below measure waiting in frames of this length: 60
// of them make one second of delay or of watching an ad.
constexpr float kDt = 1.0f / 60.0f;

class AdsSdkTest : public ::testing::Test {
protected:
    // Runs a fixed count of frames, both to let queued events arrive and, after an event has come,
    // to leave room for an unwanted second one to show itself.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.runFrame(kDt);
        }
    }
    /// Runs frames until `done` holds, at most `limit` frames; whether it came true.
    template <class F>
    bool runUntil(F done, int limit = 600) {
        // The condition is checked before each frame, so nothing runs if it already holds, and
        // time stops right after the frame that made it true.
        for (int i = 0; i < limit && !done(); ++i) {
            engine.runFrame(kDt);
        }
        // Checked once more after the loop, so a condition that comes true in the last permitted
        // frame still counts. This also means `done` must be harmless to call repeatedly.
        return done();
    }

    // Owns the engine and the ads service that the two references below point into, so it has to
    // be declared before them.
    fg::testing::TestGame game;
    Engine& engine = game.engine;
    AdsSdk& sdk = game.ads();
};

/// Writes every event of a rewarded video into a list, in order.
void record(RewardedAd& ad, std::vector<std::string>& out) {
    // Each listener keeps `out` by reference, so the list has to live for as long as the ad can
    // raise events.
    ad.OnAdLoaded.add([&out] { out.push_back("loaded"); });
    ad.OnAdFailedToLoad.add([&out](const std::string& m) { out.push_back("failed " + m); });
    ad.OnAdOpening.add([&out] { out.push_back("opening"); });
    ad.OnAdFailedToShow.add([&out](const std::string& m) { out.push_back("noshow " + m); });
    ad.OnUserEarnedReward.add([&out](const std::string& type, double amount) {
        // The cast drops the decimals that std::to_string would print for a double: 5.0 becomes
        // "5" instead of "5.000000".
        out.push_back("reward " + type + " " + std::to_string(static_cast<int>(amount)));
    });
    ad.OnAdClosed.add([&out] { out.push_back("closed"); });
}

TEST_F(AdsSdkTest, LoadArrivesOnceItsRealDelayHasPassedEvenWhenGameTimeStands) {
    engine.setTimeScale(0);  // the delay counts real time, not game time
    // The zero delay is here because even a load that is due at once must wait for a frame.
    for (double delay : {0.0, 0.25, 1.0}) {
        SCOPED_TRACE(delay);
        sdk.setLoadDelay(delay);
        InterstitialAd ad(sdk, "interstitial-unit");
        int loaded = 0;
        double arrivedAt = -1;
        // The time is taken inside the listener, so it is the moment of delivery and not the
        // moment the loop noticed it.
        ad.OnAdLoaded.add([&] {
            ++loaded;
            arrivedAt = engine.time().realtimeSinceStartup;
        });
        const double issuedAt = engine.time().realtimeSinceStartup;
        ad.loadAd(AdRequest{});
        EXPECT_EQ(loaded, 0);
        EXPECT_FALSE(ad.isLoaded());

        // Up to 600 frames, about ten seconds, is well above the longest delay of one second. The
        // test must stop here on failure, since `arrivedAt` would still be -1 and the time checks
        // would mean nothing.
        ASSERT_TRUE(runUntil([&] { return loaded > 0; }));
        EXPECT_TRUE(ad.isLoaded());
        // Together with the next check this gives a window one frame wide: a delay of 0.25 s must
        // arrive between 0.25 s and about 0.267 s after the call. The 1e-6 absorbs rounding from
        // adding up frame times.
        EXPECT_GE(arrivedAt - issuedAt, delay - 1e-6);
        EXPECT_LT(arrivedAt - issuedAt, delay + kDt + 1e-6);  // in the first frame it is due
        frames(3);
        EXPECT_EQ(loaded, 1);
    }
}

TEST_F(AdsSdkTest, WithoutFillLoadsFailUntilFillReturns) {
    sdk.setLoadDelay(0);
    sdk.setFill(false);
    InterstitialAd ad(sdk, "interstitial-unit");
    int loaded = 0;
    std::vector<std::string> failures;
    ad.OnAdLoaded.add([&] { ++loaded; });
    ad.OnAdFailedToLoad.add([&](const std::string& m) { failures.push_back(m); });

    // The load itself is accepted; the lack of fill is reported later through the failure event,
    // with the ad left not loaded.
    ad.loadAd(AdRequest{});
    EXPECT_TRUE(failures.empty());
    frames(3);
    EXPECT_EQ(failures, std::vector<std::string>{"No fill."});
    EXPECT_EQ(loaded, 0);
    EXPECT_FALSE(ad.isLoaded());

    sdk.setFill(true);
    // The same ad object is asked again, so a failed load must leave it able to load.
    ad.loadAd(AdRequest{});
    frames(3);
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(ad.isLoaded());
    EXPECT_EQ(failures.size(), 1u);
}

TEST_F(AdsSdkTest, ForcedFailuresTakeTheNextLoadsOnly) {
    sdk.setLoadDelay(0);
    // The count goes down by one with each load: of the three loads below, the first two fail with
    // this message and the third is served as usual.
    sdk.failNextLoads(2, "Internal error.");
    RewardedAd ad(sdk, "rewarded-unit");
    std::vector<std::string> events;
    record(ad, events);
    for (int i = 0; i < 3; ++i) {
        ad.loadAd(AdRequest{});
        // Each result is let in before the next load starts. Without these frames the later calls
        // would join the load still on its way and give a single result.
        frames(2);
    }
    EXPECT_EQ(events, (std::vector<std::string>{"failed Internal error.", "failed Internal error.",
                                                "loaded"}));
}

TEST_F(AdsSdkTest, ALoadWhileOneIsOnItsWayGivesOneResult) {
    InterstitialAd ad(sdk, "interstitial-unit");
    int loaded = 0;
    ad.OnAdLoaded.add([&] { ++loaded; });
    ad.loadAd(AdRequest{});
    // The load delay is left at its default here. The second call has to come while the first load
    // is still pending, which holds as long as that default is longer than these five frames.
    frames(5);
    ad.loadAd(AdRequest{});
    frames(60);
    EXPECT_EQ(loaded, 1);
    // The journal counts calls and not results, so the second call is noted although it brings no
    // event of its own.
    EXPECT_EQ(sdk.journalCount("load interstitial"), 2);
}

TEST_F(AdsSdkTest, InterstitialShowUsesTheAdUpAndClosesAtTheNextFrame) {
    sdk.setLoadDelay(0);
    InterstitialAd ad(sdk, "interstitial-unit");
    int opened = 0;
    int closed = 0;
    ad.OnAdOpening.add([&] { ++opened; });
    ad.OnAdClosed.add([&] { ++closed; });

    ad.show();  // nothing loaded: nothing happens
    frames(2);
    EXPECT_FALSE(sdk.interstitialShowing());
    EXPECT_EQ(opened, 0);

    ad.loadAd(AdRequest{});
    frames(2);
    // Showing changes the state inside the call: the ad is on screen and no longer loaded straight
    // away. The opening event alone waits for the next frame, and closing below follows the same
    // pattern.
    ad.show();
    EXPECT_TRUE(sdk.interstitialShowing());
    EXPECT_TRUE(ad.isShowing());
    EXPECT_FALSE(ad.isLoaded());
    EXPECT_EQ(opened, 0);
    frames(1);
    EXPECT_EQ(opened, 1);

    EXPECT_FALSE(sdk.finishRewarded());  // an interstitial has no end to watch
    EXPECT_TRUE(sdk.interstitialShowing());
    // The return value tells whether there was an ad to close, which is why the same call answers
    // false further down when the screen is empty.
    EXPECT_TRUE(sdk.closeShowing());
    EXPECT_FALSE(sdk.interstitialShowing());
    EXPECT_EQ(closed, 0);
    frames(1);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(sdk.closeShowing());

    ad.show();  // used up by the first show
    EXPECT_FALSE(sdk.interstitialShowing());
}

TEST_F(AdsSdkTest, RewardedVideoPaysOnlyWhenWatchedToTheEnd) {
    struct Case {
        // Chooses how the video ends: finishing it pays the reward, closing it does not.
        bool watchToEnd;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {true, {"loaded", "opening", "reward coins 5", "closed"}},
        {false, {"loaded", "opening", "closed"}},
    };
    sdk.setLoadDelay(0);
    // Type and amount travel in the reward event, which `record` writes as "reward coins 5".
    sdk.setReward("coins", 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.watchToEnd ? "watched" : "closed early");
        RewardedAd ad(sdk, "rewarded-unit");
        std::vector<std::string> events;
        record(ad, events);
        ad.loadAd(AdRequest{});
        frames(2);
        ad.show();
        // Two frames are a tiny part of the video. Finishing from outside does not wait for the
        // countdown, unlike the keys in the next test.
        frames(2);
        ASSERT_TRUE(sdk.rewardedShowing());
        // Remembered so that the check after the call can tell that ending the ad raised nothing
        // inside the call itself.
        const size_t before = events.size();
        EXPECT_TRUE(c.watchToEnd ? sdk.finishRewarded() : sdk.closeShowing());
        EXPECT_FALSE(sdk.rewardedShowing());
        EXPECT_EQ(events.size(), before);
        frames(2);
        // The whole list is compared, so the order counts too: the reward has to come before the
        // closing event, and no event may come twice.
        EXPECT_EQ(events, c.events);
    }
}

TEST_F(AdsSdkTest, KeysOnAFullScreenAdActAsItsCloseButtonAndAreNoPlayerTap) {
    // What a key does to a rewarded video before and after its countdown, the same in a
    // window and headless; a recording of the run holds the key, so nobody is told of the
    // ad's close as if the player had tapped it.
    struct Case {
        const char* key;
        double watchedSeconds;
        bool stillShowing;
        std::vector<std::string> events;
    };
    // Before the countdown ends, escape and pad:b close the ad without a reward and return does
    // nothing. After it, escape and pad:a close the ad with the reward, while space still does
    // nothing.
    const Case cases[] = {
        {"escape", 1, false, {"loaded", "opening", "closed"}},
        {"pad:b", 1, false, {"loaded", "opening", "closed"}},
        {"return", 1, true, {"loaded", "opening"}},
        {"escape", 5.5, false, {"loaded", "opening", "reward Reward 1", "closed"}},
        {"pad:a", 5.5, false, {"loaded", "opening", "reward Reward 1", "closed"}},
        {"space", 5.5, true, {"loaded", "opening"}},
    };
    sdk.setLoadDelay(0);
    std::vector<std::string> told;
    // The listener hears the actions made through closeShowing and finishRewarded. A close made by
    // a key must not appear here.
    sdk.setPlayerListener([&told](std::string_view a) { told.emplace_back(a); });
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " after " + std::to_string(c.watchedSeconds) + " s");
        RewardedAd ad(sdk, "rewarded-unit");
        std::vector<std::string> events;
        record(ad, events);
        ad.loadAd(AdRequest{});
        frames(2);
        ad.show();
        // Turns seconds into frames: 1 s is 60 frames and 5.5 s is 330, half a second past the end
        // of the countdown.
        frames(static_cast<int>(c.watchedSeconds * 60));
        // The countdown starts at five and is read in whole seconds: after one second 4 are left,
        // and after 5.5 seconds it rests at 0 and does not go negative.
        EXPECT_EQ(sdk.rewardedSecondsLeft(), c.watchedSeconds < 5 ? 4 : 0);
        // Press and release are queued together before a frame runs, so a very short press must
        // work too. The getKey check below makes sure the key is not left held once the ad has
        // taken it.
        engine.input().queueKeyDown(c.key);
        engine.input().queueKeyUp(c.key);
        frames(3);
        EXPECT_FALSE(engine.input().getKey(c.key));
        EXPECT_EQ(sdk.rewardedShowing(), c.stillShowing);
        EXPECT_EQ(events, c.events);
        // Clears the screen for the next row. It finds an ad in the two rows where the key did
        // nothing, return and space, and those give the two "close" entries expected after the
        // loop; in the other rows there is nothing left to close or tell.
        sdk.closeShowing();
        frames(2);
    }
    // Only the closes above that came from outside the keys were told.
    EXPECT_EQ(told, std::vector<std::string>(2, "close"));
    RewardedAd ad(sdk, "rewarded-unit");
    ad.loadAd(AdRequest{});
    frames(2);
    ad.show();
    frames(2);
    EXPECT_TRUE(sdk.finishRewarded());
    EXPECT_EQ(told.back(), "finish");
}

TEST_F(AdsSdkTest, RewardedShowThatCannotHappenFailsToShow) {
    sdk.setLoadDelay(0);
    RewardedAd ad(sdk, "rewarded-unit");
    std::vector<std::string> events;
    record(ad, events);

    // Unlike an interstitial, which ignores a show with nothing loaded, a rewarded video reports
    // it through an event, and that event also waits for a frame.
    ad.show();  // not loaded
    EXPECT_TRUE(events.empty());
    frames(2);
    EXPECT_EQ(events, std::vector<std::string>{"noshow The ad is not ready to be shown."});

    events.clear();
    ad.loadAd(AdRequest{});
    frames(2);
    // Makes the next show fail although the ad is ready. The failed show still uses the ad up, so
    // it is no longer loaded afterwards and needs a new load.
    sdk.failNextShow("The ad has expired.");
    ad.show();
    frames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "noshow The ad has expired."}));
    EXPECT_FALSE(sdk.rewardedShowing());
    EXPECT_FALSE(ad.isLoaded());

    events.clear();
    InterstitialAd other(sdk, "interstitial-unit");
    // Both loads are pending at the same time. They belong to different ads, so each one gets its
    // own result.
    other.loadAd(AdRequest{});
    ad.loadAd(AdRequest{});
    frames(2);
    other.show();
    ad.show();  // one full-screen ad at a time
    frames(2);
    EXPECT_EQ(events,
              (std::vector<std::string>{"loaded", "noshow Another full-screen ad is showing."}));
    // The refused video must leave the ad that was there first on screen.
    EXPECT_TRUE(sdk.interstitialShowing());
    EXPECT_FALSE(sdk.rewardedShowing());
}

TEST_F(AdsSdkTest, EachBannerSlotIsVisibleByItsNameOnceLoadedAndWhileShown) {
    struct Case {
        AdSize size;
        AdPosition position;
        // The name that the service uses for the place. It follows from size and position
        // together: a medium rectangle at the bottom left is "medium", while a plain banner there
        // is "bottomleft".
        const char* slot;
    };
    const Case cases[] = {
        {AdSize::Banner, AdPosition::TopLeft, "topleft"},
        {AdSize::Banner, AdPosition::TopRight, "topright"},
        {AdSize::Banner, AdPosition::Top, "topcentre"},
        {AdSize::Banner, AdPosition::BottomLeft, "bottomleft"},
        {AdSize::Banner, AdPosition::BottomRight, "bottomright"},
        {AdSize::Banner, AdPosition::Bottom, "bottomcentre"},
        {AdSize::MediumRectangle, AdPosition::BottomLeft, "medium"},
    };
    sdk.setLoadDelay(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        // Built anew for each row and destroyed at its end, which takes it off the screen. That is
        // why the list of visible banners below holds a single name each time.
        BannerView banner(sdk, "banner-unit", c.size, c.position);
        banner.loadAd(AdRequest{});
        EXPECT_EQ(sdk.adVisible(c.slot), false);  // nothing on screen before the ad arrives
        frames(2);
        EXPECT_EQ(sdk.visibleBanners(), std::vector<std::string>{c.slot});
        EXPECT_EQ(sdk.adVisible(c.slot), true);
        // Hiding and showing a loaded banner act inside the call, so no frame is run before the
        // checks.
        banner.hide();
        EXPECT_EQ(sdk.adVisible(c.slot), false);
        banner.show();
        EXPECT_EQ(sdk.adVisible(c.slot), true);
        EXPECT_EQ(sdk.adVisible("interstitial"), false);
        EXPECT_EQ(sdk.adVisible("rewarded"), false);
    }
    // The answer has three states: true or false for a slot the service knows, and no value for a
    // name it does not know.
    EXPECT_EQ(sdk.adVisible("nowhere"), std::nullopt);

    BannerView hiddenEarly(sdk, "banner-unit", AdSize::Banner, AdPosition::TopLeft);
    // Hiding before the load is remembered. The banner still loads, but its arrival does not put
    // it on screen.
    hiddenEarly.hide();
    hiddenEarly.loadAd(AdRequest{});
    frames(2);
    EXPECT_TRUE(hiddenEarly.isLoaded());
    EXPECT_FALSE(sdk.bannerVisible("topleft"));
}

TEST_F(AdsSdkTest, AnAdThatIsGoneGetsNoEvents) {
    sdk.setLoadDelay(0);
    int events = 0;
    auto ad = std::make_unique<InterstitialAd>(sdk, "interstitial-unit");
    ad->OnAdLoaded.add([&] { ++events; });
    ad->loadAd(AdRequest{});
    // The result is queued but not yet delivered. Destroying the ad takes its event out of the
    // queue at once, before a frame could call a listener of a dead ad.
    ad.reset();
    EXPECT_EQ(sdk.pendingEvents(), 0u);
    frames(3);
    EXPECT_EQ(events, 0);

    // A listener may drop the very ad that raises the event.
    ad = std::make_unique<InterstitialAd>(sdk, "interstitial-unit");
    // The first listener destroys the ad in the middle of the delivery. The second listener must
    // still run, so raising an event cannot rely on the ad being alive after each call.
    ad->OnAdLoaded.add([&] { ad.reset(); });
    ad->OnAdLoaded.add([&] { ++events; });
    ad->loadAd(AdRequest{});
    frames(3);
    EXPECT_EQ(ad, nullptr);
    EXPECT_EQ(events, 1);
}

TEST_F(AdsSdkTest, AServiceThatIsGoneCutsOffAdsThatAreStillAlive) {
    // A second service on the same engine, so that it can be destroyed while the engine and the
    // game's own service go on running.
    auto gone = std::make_unique<AdsSdk>();
    gone->attach(engine);
    gone->setLoadDelay(0);
    InterstitialAd ad(*gone, "interstitial-unit");
    int loaded = 0;
    ad.OnAdLoaded.add([&] { ++loaded; });
    ad.loadAd(AdRequest{});
    gone.reset();
    // The ad was built on a service that no longer exists. Loading and showing must now do
    // nothing, and the load queued before the service went must not arrive either.
    ad.loadAd(AdRequest{});
    ad.show();
    frames(3);
    EXPECT_EQ(loaded, 0);
    EXPECT_FALSE(ad.isShowing());
    EXPECT_TRUE(sdk.journal().empty()) << "the game's own service heard nothing of it";
}

TEST_F(AdsSdkTest, AServiceServesTheEngineItWasAttachedTo) {
    Engine other;
    other.log().setQuiet(true);
    EXPECT_TRUE(sdk.attach(engine)) << "attaching again to the same engine is harmless";
    EXPECT_FALSE(sdk.attach(other)) << "a second engine cannot take the ads away";
    // With no delay the load is due in the very next frame, so the other engine's three frames
    // would deliver it if the service listened to them.
    sdk.setLoadDelay(0);
    InterstitialAd ad(sdk, "interstitial-unit");
    int loaded = 0;
    ad.OnAdLoaded.add([&] { ++loaded; });
    ad.loadAd(AdRequest{});
    for (int i = 0; i < 3; ++i) {
        other.runFrame(kDt);
    }
    EXPECT_EQ(loaded, 0) << "the other engine's frames deliver nothing";
    frames(2);
    EXPECT_EQ(loaded, 1);
}

TEST_F(AdsSdkTest, PushTokenReachesEachSubscriberOnceAndMessagesEveryone) {
    PushService& push = game.push();
    std::vector<std::string> first;
    std::vector<std::string> second;
    std::vector<std::string> senders;
    push.TokenReceived.add([&](const std::string& t) { first.push_back(t); });
    push.MessageReceived.add([&](const std::string& s) { senders.push_back("first " + s); });
    EXPECT_TRUE(first.empty());
    frames(2);
    EXPECT_EQ(first, std::vector<std::string>{push.token()});
    EXPECT_GT(push.token().size(), 6u);

    // This subscriber comes after the token has been delivered. It must still get the token in a
    // later frame, while the first subscriber is not told again.
    push.TokenReceived.add([&](const std::string& t) { second.push_back(t); });
    push.MessageReceived.add([&](const std::string& s) { senders.push_back("second " + s); });
    frames(2);
    EXPECT_EQ(second, std::vector<std::string>{push.token()});
    EXPECT_EQ(first.size(), 1u);

    // One message goes to both subscribers in the order they were added, a frame after the call.
    push.sendMessage("farm-news");
    EXPECT_TRUE(senders.empty());
    frames(1);
    EXPECT_EQ(senders, (std::vector<std::string>{"first farm-news", "second farm-news"}));

    // Runs repeat: a fresh service hands the same token.
    EXPECT_EQ(PushService().token(), push.token());
}

// --- where the ads sit, and the taps they take ----------------------------------------------

TEST(AdPlacementTest, BannersSitInTheirCornersAtAPhonesSizes) {
    struct Case {
        const char* slot;
        int width, height;
        // In pixels with the origin at the bottom left, so a banner at the top of a 720-pixel
        // screen has y = 720 - 75 = 645.
        Rect rect;
    };
    // 320 x 50 and 300 x 250 units at density 1.5 on a 720-pixel-high screen; a smaller
    // screen scales them with its shorter side.
    const Case cases[] = {
        {"topleft", 1280, 720, {0, 645, 480, 75}},
        {"topright", 1280, 720, {800, 645, 480, 75}},
        {"topcentre", 1280, 720, {400, 645, 480, 75}},
        {"bottomleft", 1280, 720, {0, 0, 480, 75}},
        {"bottomright", 1280, 720, {800, 0, 480, 75}},
        {"bottomcentre", 1280, 720, {400, 0, 480, 75}},
        {"medium", 1280, 720, {0, 0, 450, 375}},
        {"topright", 1600, 720, {1120, 645, 480, 75}},
        {"medium", 1600, 720, {0, 0, 450, 375}},
        {"medium", 640, 360, {0, 0, 225, 188}},
        {"bottomcentre", 640, 360, {200, 0, 240, 38}},
        {"nowhere", 1280, 720, {}},
    };
    // At 1280 x 720 a banner is 320 * 1.5 = 480 wide, so its x is 1280 - 480 = 800 on the right
    // and half of that, 400, in the centre. At 640 x 360 the density halves to 0.75: the medium
    // rectangle is 225 x 187.5, with the height rounded up to 188. An unknown slot gives an empty
    // rectangle.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.slot) + " " + std::to_string(c.width));
        EXPECT_EQ(bannerPlacement(c.slot, c.width, c.height), c.rect);
    }
}

// Adds real buttons and pointer input to the ads fixture, to check which of the two gets a tap
// when a banner or a full-screen ad lies over a button.
class BannerTapTest : public AdsSdkTest {
protected:
    /// A button whose clicks are counted, at screen rectangle `r` of the 1280 x 720 screen.
    Button* button(const Rect& r) {
        GameObject* canvas = engine.activeScene().createObject("Canvas");
        canvas->addComponent<Canvas>();
        GameObject* o = engine.activeScene().createObject("Button", canvas);
        auto* rt = o->addComponent<RectTransform>();
        // With anchors and pivot at the bottom-left corner, the position and size set below are
        // plain distances from that corner, so `r` can be compared directly with the banner
        // rectangles.
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = {r.x, r.y};
        rt->sizeDelta = {r.width, r.height};
        o->addComponent<Image>();
        auto* b = o->addComponent<Button>();
        b->addListener([this] { ++clicks; });
        return b;
    }
    // Queues the press and the release at the same point, then runs frames so that the input is
    // handled and the click, if there is one, is counted.
    void tap(Vec2 at) {
        engine.input().queuePointerDown(at.x, at.y);
        engine.input().queuePointerUp(at.x, at.y);
        frames(3);
    }
    // Shared by all buttons the fixture makes; each test here makes one.
    int clicks = 0;
};

TEST_F(BannerTapTest, ATapOnABannerNeverReachesTheButtonBeneath) {
    sdk.setLoadDelay(0);
    // The exit dialog's YES button where the medium rectangle shows.
    Button* yes = button({100, 100, 240, 90});
    BannerView medium(sdk, "banner-unit", AdSize::MediumRectangle, AdPosition::BottomLeft);
    medium.loadAd(AdRequest{});
    frames(2);
    ASSERT_TRUE(sdk.bannerVisible("medium"));
    // The middle of the button, which spans 100 to 340 across and 100 to 190 up. The medium
    // rectangle covers 0 to 450 and 0 to 375, so the whole button lies under it.
    const Vec2 centre{220, 145};
    EXPECT_EQ(engine.ui().overlayAt(centre), "medium");
    tap(centre);
    EXPECT_EQ(clicks, 0) << "the banner took the tap";
    std::string why;
    // A click made from code is refused in the same way as a tap, and the reason names both the
    // button's path and the ad above it.
    EXPECT_FALSE(engine.ui().click(*yes->gameObject(), &why));
    EXPECT_EQ(why, "'Canvas/Button' is under the medium ad");
    // Beside the banner, and once it is hidden, the button works.
    medium.hide();
    tap(centre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(engine.ui().overlayAt(centre), "");
}

TEST_F(BannerTapTest, ABannerThatAppearsBeforeTheFingerLiftsStopsTheClick) {
    sdk.setLoadDelay(0);
    button({0, 645, 200, 75});
    BannerView topLeft(sdk, "banner-unit", AdSize::Banner, AdPosition::TopLeft);
    // Loaded while hidden, so that show() further down puts the banner up at once with no load to
    // wait for.
    topLeft.hide();
    topLeft.loadAd(AdRequest{});
    frames(2);
    engine.input().queuePointerDown(100, 680);
    // This frame lets the press land on the button while nothing covers it yet. The banner then
    // comes up between press and release, over the point (100, 680), and the release must no
    // longer count as a click.
    frames(1);
    topLeft.show();
    engine.input().queuePointerUp(100, 680);
    frames(2);
    EXPECT_EQ(clicks, 0);
}

TEST_F(BannerTapTest, AFullScreenAdTakesEveryTap) {
    sdk.setLoadDelay(0);
    button({500, 300, 200, 100});
    InterstitialAd ad(sdk, "interstitial-unit");
    ad.loadAd(AdRequest{});
    frames(2);
    ASSERT_TRUE(ad.isLoaded());
    // The ad covers the whole screen, so the tap at the button's centre, (600, 350), is taken
    // although no banner slot is there.
    ad.show();
    frames(2);
    ASSERT_TRUE(sdk.interstitialShowing());
    tap({600, 350});
    EXPECT_EQ(clicks, 0);
    sdk.closeShowing();
    frames(2);
    // The same tap works once the ad is closed, which shows that it was the ad and not the
    // position that stopped the first one.
    tap({600, 350});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
