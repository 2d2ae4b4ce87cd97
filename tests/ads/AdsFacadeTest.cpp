// The ad facade with its start-up and push components, played through the engine's frames
// against the simulated ads SDK: start-up once per process, the banner layout half a second
// in, the interstitial and rewarded cycles, failures, the singleton across scene loads, and
// the shortened token in the log.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "ads/ALLADSCALLING.h"
#include "ads/AdsManager.h"
#include "ads/NotificationManager.h"
#include "ads/adInitialize.h"
#include "ads/alladscallingsz.h"
#include "ads/modeselectionads.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"
#include "platform/ui/Ui.h"
#include "services/AdsSdk.h"
#include "services/LivesService.h"
#include "services/PushService.h"
#include "services/RewardedAd.h"
#include "state/Keys.h"
#include "state/SharedState.h"
#include "support/TestGame.h"

using namespace fg;

namespace {

// One frame of a 60 Hz game, so half a second is 30 frames. The waits below are built from whole
// steps of this length.
constexpr float kDt = 1.0f / 60.0f;

// The ids are assigned after addComponent has returned, so the component must not read them while
// it is being added. The prefix tells two start-ups apart: with "farm-" the interstitial id
// becomes "farm-interstitial-unit", which would show up in adUnitId() if a later start-up replaced
// the ads.
adInitialize* addStartUp(GameObject* o, const std::string& prefix) {
    auto* init = o->addComponent<adInitialize>();
    init->BannerId = prefix + "banner-unit";
    init->InterstitialId = prefix + "interstitial-unit";
    init->admobRewardedVideo = prefix + "rewarded-unit";
    return init;
}

/// The start-up scene: one object with the facade, its start-up and the push listener.
void buildBoot(Scene& scene) {
    // The facade goes on the object before the start-up that needs it. buildStartUpFirst covers
    // the opposite order.
    GameObject* o = scene.createObject("Ads");
    o->addComponent<AdsManager>();
    addStartUp(o, "");
    o->addComponent<NotificationManager>();
}

/// A later scene that carries a start-up of its own, with other ids.
void buildFarm(Scene& scene) {
    // There is no facade here. A test that loads this scene after Boot relies on the persistent
    // one that came with it.
    addStartUp(scene.createObject("LevelAds"), "farm-");
}

/// The start-up comes before the facade, so it reaches it through the scene search.
void buildStartUpFirst(Scene& scene) {
    addStartUp(scene.createObject("StartUp"), "");
    scene.createObject("Facade")->addComponent<AdsManager>();
}

/// A facade that nobody initialises.
void buildBare(Scene& scene) {
    // Without an adInitialize nothing creates the banners or the full-screen ads, so the facade's
    // operations have to cope with ads that do not exist.
    scene.createObject("Facade")->addComponent<AdsManager>();
}

class AdsFacadeTest : public ::testing::Test {
protected:
    // The scenes are only registered here, and each test picks one through start(). A derived
    // fixture that overrides SetUp has to call this one before it calls start(), or the scene it
    // loads is unknown.
    void SetUp() override {
        engine->addScene("Boot", buildBoot);
        engine->addScene("Farm", buildFarm);
        engine->addScene("StartUpFirst", buildStartUpFirst);
        engine->addScene("Bare", buildBare);
    }

    // The single frame is what lets the loaded scene start its components. When start() returns,
    // the start-up has created its ads and asked for their loads, but with the default delay none
    // has arrived yet.
    void start(const char* scene = "Boot") {
        engine->loadScene(scene);
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine->runFrame(kDt);
        }
    }
    // Waits on the real clock and not on scaled time, so a changed time scale does not stretch the
    // wait. The 1e-9 absorbs rounding: without it a sum that lands a hair under the target would
    // cost an extra frame. For example, seconds(0.1) is six frames.
    void seconds(double s) {
        const double until = engine->time().realtimeSinceStartup + s - 1e-9;
        while (engine->time().realtimeSinceStartup < until) {
            engine->runFrame(kDt);
        }
    }
    // The condition is tested before each frame, so one that already holds runs no frame. The last
    // call to done() makes a condition met in the final frame count too. It can be evaluated again
    // after it first holds, so it must have no side effects. The default limit of 600 frames is
    // ten seconds.
    template <class F>
    bool runUntil(F done, int limit = 600) {
        for (int i = 0; i < limit && !done(); ++i) {
            engine->runFrame(kDt);
        }
        return done();
    }
    /// Log lines equal to `line`.
    int logCount(std::string_view line) const {
        const auto& lines = engine->log().lines();
        // The whole line has to match, so a line that merely starts with the text is not counted.
        // Tests that know only a part of a line use log().contains instead.
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    /// Calls an operation of the facade by name, as buttons and scripts do.
    void call(const std::string& op) {
        // The facade is looked up on each call, so the helper also works after scene loads. An
        // ASSERT in here leaves only this helper: the test is marked as failed but goes on with
        // its next statement.
        AdsManager* ads = AdsManager::Instance(*engine);
        ASSERT_NE(ads, nullptr);
        // The second argument is the number of parameters, so just the operations without
        // parameters can be reached this way.
        const OpInfo* info = ads->classInfo().op(op, 0);
        ASSERT_NE(info, nullptr) << op;
        ASSERT_TRUE(info->call(*ads, {}));
    }
    /// The show / hide calls made on banners, in order.
    std::vector<std::string> bannerCalls() const {
        std::vector<std::string> out;
        for (const std::string& e : sdk.journal()) {
            // Entries such as "create topright" and "load topright" fail the prefix test, and
            // "show interstitial" fails the suffix test, so what remains is the banner layout
            // alone. The journal's order is kept because tests compare the whole list.
            if ((e.starts_with("show ") || e.starts_with("hide ")) &&
                !e.ends_with("interstitial") && !e.ends_with("rewarded")) {
                out.push_back(e);
            }
        }
        return out;
    }

    // Declared first because engine and sdk are initialised from it, and members are initialised
    // in declaration order. GoogleTest builds a new fixture for each test, so each one starts with
    // a new game.
    fg::testing::TestGame game;
    Engine* engine = &game.engine;
    AdsSdk& sdk = game.ads();
};

TEST_F(AdsFacadeTest, StartUpCreatesAndLoadsEveryAdInOrderAndWritesCompletNext) {
    // Set away from 1 beforehand, so that the check after start() proves the start-up wrote the
    // value.
    engine->setTimeScale(0.25f);
    start();
    EXPECT_EQ(engine->time().timeScale, 1.0f);
    // Each load directly follows its own create, which gives 18 entries for seven banners, one
    // interstitial and one rewarded video. The list is compared as a whole, so an extra, missing
    // or swapped entry fails.
    const std::vector<std::string> expected = {
        "create medium",      "load medium",      "create topleft",      "load topleft",
        "create topright",    "load topright",    "create bottomleft",   "load bottomleft",
        "create bottomright", "load bottomright", "create bottomcentre", "load bottomcentre",
        "create topcentre",   "load topcentre",   "create interstitial", "load interstitial",
        "create rewarded",    "load rewarded"};
    EXPECT_EQ(sdk.journal(), expected);
    EXPECT_EQ(engine->store().getInt(keys::completNext), 20);

    AdsManager* ads = AdsManager::Instance(*engine);
    ASSERT_NE(ads, nullptr);
    for (const auto* banner : {ads->bannerViewmedium.get(), ads->bannerViewbottomLeft.get(),
                               ads->bannerViewbottomRight.get(), ads->bannerViewbottomCentre.get(),
                               ads->bannerViewtopLeft.get(), ads->bannerViewtopRight.get(),
                               ads->bannerViewtopCentre.get()}) {
        ASSERT_NE(banner, nullptr);
        EXPECT_EQ(banner->adUnitId(), "banner-unit");
    }
    EXPECT_EQ(ads->bannerViewmedium->size(), AdSize::MediumRectangle);
    EXPECT_EQ(ads->bannerViewmedium->position(), AdPosition::BottomLeft);
    EXPECT_EQ(ads->interstitial->adUnitId(), "interstitial-unit");
    EXPECT_EQ(ads->rewardedAd->adUnitId(), "rewarded-unit");
    EXPECT_TRUE(ads->gameObject()->persistent());
    // The start-up clears this static flag when it has run. Being static, it outlives the scene,
    // which is how the start-up of a later scene can tell that the work is done.
    EXPECT_FALSE(adInitialize::initializeOnce);
}

/// The start-up's banner layout, for ads that take this many seconds to load.
class BannerLayoutTest : public AdsFacadeTest, public ::testing::WithParamInterface<double> {};

TEST_P(BannerLayoutTest, HalfASecondAfterStartUpOnlyTheTopRightBannerIsOnScreen) {
    const std::vector<std::string> layout = {
        "show topright",  "hide bottomcentre", "hide bottomleft", "hide bottomright",
        "hide topcentre", "hide medium",       "hide topleft"};
    const double delay = GetParam();
    sdk.setLoadDelay(delay);
    start();
    // 0.45 s is 27 frames, still short of the half-second call even with the frame that start()
    // ran. The 0.1 s further down adds six more frames and passes it.
    seconds(0.45);
    EXPECT_TRUE(bannerCalls().empty());
    if (delay == 0.0) {
        // New banners appear by themselves once loaded, until the layout call.
        EXPECT_EQ(sdk.visibleBanners(), AdsSdk::bannerSlots());
    }
    seconds(0.1);
    EXPECT_EQ(bannerCalls(), layout);
    // Waits until even the slowest load has arrived. With a delay of 2.0 the layout was asked for
    // long before there was anything to show, so the banners must remember it: topright appears on
    // loading, and the others stay hidden although new banners would otherwise appear by
    // themselves. The unchanged call list shows that nobody had to repeat the layout.
    seconds(delay + 0.5);
    EXPECT_EQ(sdk.visibleBanners(), std::vector<std::string>{"topright"});
    EXPECT_EQ(bannerCalls(), layout);
}

// The three delays put the loads well before the layout call, at about the same time, and well
// after it.
INSTANTIATE_TEST_SUITE_P(LoadDelays, BannerLayoutTest, ::testing::Values(0.0, 0.5, 2.0));

TEST_F(AdsFacadeTest, ALaterStartUpOnlyPutsTheTimeScaleBack) {
    start();
    seconds(1);
    AdsManager* ads = AdsManager::Instance(*engine);
    // These pointers are kept for comparison. Equal addresses after the scene load mean that the
    // ads were not created anew.
    const InterstitialAd* interstitial = ads->interstitial.get();
    const BannerView* medium = ads->bannerViewmedium.get();
    const size_t journalSize = sdk.journal().size();
    // The start-up writes 20 here when it does its full work, so a 10 that survives shows that
    // this part was skipped.
    engine->store().setInt(keys::completNext, 10);
    engine->setTimeScale(0.25f);

    engine->loadScene("Farm");
    frames(1);
    EXPECT_EQ(engine->time().timeScale, 1.0f);
    EXPECT_EQ(engine->store().getInt(keys::completNext), 10);
    GameObject* levelAds = engine->activeScene().find("LevelAds");
    ASSERT_NE(levelAds, nullptr);
    // The banner layout is a delayed call by name. None may be pending on the later start-up, or
    // the layout would run again half a second into the farm scene and undo what is on screen.
    EXPECT_FALSE(levelAds->getComponent<adInitialize>()->isInvoking("showAdmobBanner"));

    seconds(2);
    EXPECT_EQ(sdk.journal().size(), journalSize);  // no ad created, loaded, shown or hidden
    EXPECT_EQ(AdsManager::Instance(*engine), ads);
    EXPECT_EQ(ads->interstitial.get(), interstitial);
    EXPECT_EQ(ads->bannerViewmedium.get(), medium);
    EXPECT_EQ(ads->interstitial->adUnitId(), "interstitial-unit");
}

struct InterstitialCase {
    // Names of facade operations, called in this order with no frame between them.
    std::vector<std::string> calls;
    // The value of showAdmobInsterstitial straight after the calls, before a load can arrive: true
    // means the ad is to be shown as soon as it has loaded.
    bool pendingAfterCalls;
    // Whether the interstitial comes up by itself when its load arrives.
    bool showsOnLoad;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the operation names when
// a case fails, in place of the raw bytes of the struct.
void PrintTo(const InterstitialCase& c, std::ostream* os) {
    for (const std::string& op : c.calls) {
        *os << op << ' ';
    }
}

class InterstitialShowTest : public AdsFacadeTest,
                             public ::testing::WithParamInterface<InterstitialCase> {};

// Each operation tried here asks for a load when no ad is ready, and they differ in what happens
// once it arrives. ShowInterstitail sets the flag that shows the ad on loading, and
// HideAdmobInterstitial takes the flag back without stopping the load. The others only fetch an ad
// for a later call.
TEST_P(InterstitialShowTest, OnlyShowInterstitailWaitsForTheLoad) {
    const InterstitialCase& c = GetParam();
    sdk.setFill(false);
    start();
    seconds(1);  // the start-up load has failed
    sdk.setFill(true);
    AdsManager* ads = AdsManager::Instance(*engine);
    ASSERT_FALSE(ads->interstitial->isLoaded());

    for (const std::string& op : c.calls) {
        call(op);
    }
    EXPECT_EQ(ads->showAdmobInsterstitial, c.pendingAfterCalls);
    EXPECT_FALSE(sdk.interstitialShowing());
    seconds(1);
    EXPECT_EQ(sdk.interstitialShowing(), c.showsOnLoad);
    // Showing the ad uses the flag up. If it stayed set, the next ad to load would open without
    // being asked for.
    EXPECT_FALSE(ads->showAdmobInsterstitial);
    if (!c.showsOnLoad) {
        // The ad that loaded waits for the next show call.
        ASSERT_TRUE(ads->interstitial->isLoaded());
        call("ShowAdmobVexel");
        EXPECT_TRUE(sdk.interstitialShowing());
    }
    frames(1);
    // One opening in both branches: either the load showed the ad, or the explicit call just above
    // did. The frame before this is needed because the event is delivered in a frame and not
    // inside the show call.
    EXPECT_EQ(logCount("HandleAdOpened event received"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, InterstitialShowTest,
    ::testing::Values(InterstitialCase{{"ShowInterstitail"}, true, true},
                      InterstitialCase{{"ShowInterstitail", "HideAdmobInterstitial"}, false, false},
                      InterstitialCase{{"ShowAdmobVexel"}, false, false},
                      InterstitialCase{{"showAdmob"}, false, false},
                      InterstitialCase{{"showVexel"}, false, false},
                      InterstitialCase{{"showVexelAdmob"}, false, false}),
    [](const ::testing::TestParamInfo<InterstitialCase>& info) {
        // Joins the operations into names such as ShowInterstitail_then_HideAdmobInterstitial.
        // GoogleTest accepts only letters, digits and underscores here, and the names must differ
        // from each other.
        std::string name;
        for (const std::string& op : info.param.calls) {
            name += (name.empty() ? "" : "_then_") + op;
        }
        return name;
    });

TEST_F(AdsFacadeTest, AHundredInterstitialsLeaveTheListenersAsTheyWere) {
    sdk.setLoadDelay(0);
    start();
    AdsManager* ads = AdsManager::Instance(*engine);
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(runUntil([&] { return ads->interstitial->isLoaded(); })) << i;
        call("ShowAdmobVexel");
        ASSERT_TRUE(sdk.closeShowing()) << i;
        frames(1);
        // The count is already 2 after the first close and must stay there. A listener added on
        // each request would make it grow with each round, and one close would then trigger more
        // and more loads.
        ASSERT_EQ(ads->interstitial->OnAdClosed.listenerCount(), 2u) << i;
    }
    const InterstitialAd& ad = *ads->interstitial;
    EXPECT_EQ(ad.OnAdLoaded.listenerCount(), 2u);
    EXPECT_EQ(ad.OnAdFailedToLoad.listenerCount(), 1u);
    EXPECT_EQ(ad.OnAdOpening.listenerCount(), 1u);
    EXPECT_EQ(ad.OnAdClosed.listenerCount(), 2u);
    EXPECT_EQ(logCount("interstitial closed."), 100);
    // The first close attaches the request listeners while it runs; they hear the rest.
    EXPECT_EQ(logCount("HandleAdClosed event received"), 99);

    ASSERT_TRUE(runUntil([&] { return ads->interstitial->isLoaded(); }));
    // Cleared so that the counts below belong to one single cycle and not to the hundred before
    // it.
    engine->log().clear();
    const int loads = sdk.journalCount("load interstitial");
    call("ShowAdmobVexel");
    EXPECT_EQ(logCount("HandleAdOpened event received"), 0);  // never inside the call
    frames(1);
    EXPECT_EQ(logCount("HandleAdOpened event received"), 1);
    sdk.closeShowing();
    EXPECT_EQ(logCount("interstitial closed."), 0);
    frames(1);
    EXPECT_EQ(logCount("interstitial closed."), 1);
    EXPECT_EQ(logCount("HandleAdClosed event received"), 1);
    // The count was taken before the show call, so this also shows that showing a loaded ad asks
    // for nothing. The two requests still end in one loaded event, as the HandleAdLoaded count
    // below checks.
    EXPECT_EQ(sdk.journalCount("load interstitial"), loads + 2);  // each closed listener asks
    frames(2);
    EXPECT_TRUE(ads->interstitial->isLoaded());
    EXPECT_EQ(logCount("HandleAdLoaded event received"), 1);
}

TEST_F(AdsFacadeTest, EachEarnedRewardIsHandledOnceAndEveryCloseAsksForTheNextVideo) {
    // The handler logs the amount before the kind, so this reward gives "10 coins" in the expected
    // line.
    sdk.setReward("coins", 10);
    start();
    AdsManager* ads = AdsManager::Instance(*engine);
    const std::string rewardLine = "HandleRewardedAdRewarded event received for 10 coins";
    // Running total of the rewards earned so far. For watched, closed early, watched it goes 1, 1,
    // 2.
    int rewards = 0;
    for (bool watchToEnd : {true, false, true}) {
        SCOPED_TRACE(watchToEnd ? "watched" : "closed early");
        ASSERT_TRUE(runUntil([&] { return ads->rewardedAd->isLoaded(); }));
        call("rewardedvideoAD");
        ASSERT_TRUE(sdk.rewardedShowing());
        const int loads = sdk.journalCount("load rewarded");
        const int closes = logCount("HandleRewardedAdClosed event received");
        ASSERT_TRUE(watchToEnd ? sdk.finishRewarded() : sdk.closeShowing());
        // Finishing the video only queues its events, so the count is still the old one until the
        // next frame has run.
        EXPECT_EQ(logCount(rewardLine), rewards);
        frames(1);
        rewards += watchToEnd ? 1 : 0;
        EXPECT_EQ(logCount(rewardLine), rewards);
        EXPECT_EQ(logCount("HandleRewardedAdClosed event received"), closes + 1);
        // A close brings exactly one new request, whether or not the video was watched to its end.
        EXPECT_EQ(sdk.journalCount("load rewarded"), loads + 1);
    }
    EXPECT_EQ(logCount("HandleRewardedAdOpening event received"), 3);

    // Pressed while the next video is still on its way: it asks again, and the video that
    // then loads waits for the next press.
    ASSERT_FALSE(ads->rewardedAd->isLoaded());
    const int loaded = logCount("HandleRewardedAdLoaded event received");
    call("rewardedvideoAD");
    EXPECT_FALSE(sdk.rewardedShowing());
    seconds(1);
    EXPECT_FALSE(sdk.rewardedShowing());
    // Two requests are on their way by now, one from the last close and one from this press, yet
    // just one video arrives.
    EXPECT_EQ(logCount("HandleRewardedAdLoaded event received"), loaded + 1);
    EXPECT_EQ(logCount(rewardLine), 2);
}

struct FailedLoadCase {
    // The facade operation that asks for a load when its ad is not ready.
    const char* trigger;
    // The ad's name as the journal writes it. It also serves as the name of the test case.
    const char* ad;
    // The start of the expected log line, to which the SDK's message is appended.
    const char* logPrefix;
};

void PrintTo(const FailedLoadCase& c, std::ostream* os) {
    *os << c.trigger;
}

class FailedLoadTest : public AdsFacadeTest,
                       public ::testing::WithParamInterface<FailedLoadCase> {};

TEST_P(FailedLoadTest, IsLoggedWithItsMessageAndNotRetried) {
    const FailedLoadCase& c = GetParam();
    const std::string line = std::string(c.logPrefix) + "Request Error: No ad to show.";
    const std::string load = std::string("load ") + c.ad;
    // With no delay, a load's outcome arrives in the next frame, so one frame after the trigger is
    // enough to see the failure logged.
    sdk.setLoadDelay(0);
    sdk.setFill(false);
    start();
    seconds(1);
    // The loads made at start-up have already failed, so the count is taken as a baseline and not
    // assumed to be zero.
    const int logged = logCount(line);

    sdk.failNextLoads(1, "Request Error: No ad to show.");
    call(c.trigger);
    // Read after the trigger, so it includes the request that is about to fail. Three seconds
    // later it must be unchanged, which rules out a retry on a timer as well as one from the
    // failure handler.
    const int loads = sdk.journalCount(load);
    EXPECT_EQ(logCount(line), logged);
    frames(1);
    EXPECT_EQ(logCount(line), logged + 1);
    seconds(3);
    EXPECT_EQ(sdk.journalCount(load), loads);
    EXPECT_EQ(logCount(line), logged + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Ads, FailedLoadTest,
    ::testing::Values(FailedLoadCase{"ShowAdmobVexel", "interstitial",
                                     "HandleFailedToReceiveAd event received with message: "},
                      FailedLoadCase{"rewardedvideoAD", "rewarded",
                                     "HandleRewardedAdFailedToLoad event received with message: "}),
    [](const ::testing::TestParamInfo<FailedLoadCase>& info) {
        return std::string(info.param.ad);
    });

TEST_F(AdsFacadeTest, AFailedRewardedShowIsOnlyLogged) {
    sdk.setLoadDelay(0);
    start();
    frames(2);
    const int loads = sdk.journalCount("load rewarded");
    sdk.failNextShow("The ad has expired.");
    call("rewardedvideoAD");
    frames(1);
    EXPECT_EQ(
        logCount("HandleRewardedAdFailedToShow event received with message: The ad has expired."),
        1);
    EXPECT_FALSE(sdk.rewardedShowing());
    seconds(2);
    EXPECT_EQ(sdk.journalCount("load rewarded"), loads);  // nothing reloads until the next press
    EXPECT_FALSE(engine->log().contains("HandleRewardedAdRewarded"));
    // The failed show left no video ready. This press therefore finds nothing to show and asks for
    // a new load, which is the way back after a failure.
    call("rewardedvideoAD");
    EXPECT_EQ(sdk.journalCount("load rewarded"), loads + 1);
}

TEST_F(AdsFacadeTest, ASceneWithItsOwnAdsManagerKeepsTheFirstFacade) {
    start();
    seconds(1);
    AdsManager* first = AdsManager::Instance(*engine);
    const InterstitialAd* interstitial = first->interstitial.get();

    // Loading Boot again brings a second facade and a second start-up. The copy must go and the
    // first one must stay, because the ads hang on the first.
    engine->loadScene("Boot");
    frames(2);
    EXPECT_EQ(AdsManager::Instance(*engine), first);
    EXPECT_EQ(engine->findObjectsOfType<AdsManager>(true).size(), 1u);
    EXPECT_EQ(engine->activeScene().find("Ads", true), nullptr);  // the copy removed itself
    EXPECT_TRUE(first->gameObject()->persistent());
    EXPECT_EQ(first->interstitial.get(), interstitial);
    // The copy's start-up created nothing either, so the SDK still knows one interstitial.
    EXPECT_EQ(sdk.journalCount("create interstitial"), 1);
}

TEST_F(AdsFacadeTest, TwoGamesInOneProcessKeepTheirOwnAds) {
    start();
    // A second game made later starts like a process of its own, with its own services.
    fg::testing::TestGame other;
    other.engine.addScene("Boot", buildBoot);
    other.engine.loadScene("Boot");
    other.engine.runFrame(1.0f / 60);
    AdsManager* mine = AdsManager::Instance(*engine);
    AdsManager* theirs = AdsManager::Instance(other.engine);
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(theirs, nullptr);
    EXPECT_NE(mine, theirs);
    EXPECT_EQ(sdk.journalCount("create interstitial"), 1);
    EXPECT_EQ(other.ads().journalCount("create interstitial"), 1);

    // Both games' loads arrive, each at its own frames.
    for (int i = 0; i < 60; ++i) {
        engine->runFrame(1.0f / 60);
        other.engine.runFrame(1.0f / 60);
    }
    ASSERT_TRUE(mine->interstitial->isLoaded());
    ASSERT_TRUE(theirs->interstitial->isLoaded());
    // Called directly, since the call() helper goes to the fixture's own game too but reports
    // through reflection. The ad is loaded, so it shows at once, without waiting for a frame.
    mine->ShowInterstitail();
    EXPECT_TRUE(sdk.interstitialShowing());
    EXPECT_FALSE(other.ads().interstitialShowing()) << "one game's ad is not on the other's screen";
    EXPECT_EQ(other.ads().journalCount("show interstitial"), 0);
}

TEST_F(AdsFacadeTest, StartUpBeforeTheFacadeFindsItInTheScene) {
    // The start-up runs here before the facade had its turn. The checks make sure that the facade
    // it found is the one that stays the singleton, that it is alive and persistent, and that no
    // second one was made.
    start("StartUpFirst");
    frames(2);
    AdsManager* ads = AdsManager::Instance(*engine);
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(ads->gameObject()->name(), "Facade");
    EXPECT_TRUE(ads->alive());
    EXPECT_TRUE(ads->gameObject()->persistent());
    EXPECT_NE(ads->interstitial, nullptr);
    EXPECT_EQ(engine->findObjectsOfType<AdsManager>(true).size(), 1u);
}

TEST_F(AdsFacadeTest, EveryOperationIsReachableByNameAndDoesNothingBeforeTheAdsExist) {
    start("Bare");
    AdsManager* ads = AdsManager::Instance(*engine);
    ASSERT_NE(ads, nullptr);
    const ClassInfo& info = ads->classInfo();
    for (const char* init :
         {"initAdmobBannerTopLeft", "initAdmobBannerTopRight", "initAdmobBannerTopCentre",
          "initAdmobBannerBottomLeft", "initAdmobBannerBottomRight", "initAdmobBannerBottomCentre",
          "initAdmobBannerMedium", "initAdmobInterstitial", "initrewardedeVideo"}) {
        // These take one argument and are only looked up. Calling them would create ads, and the
        // journal must stay empty here.
        EXPECT_NE(info.op(init, 1), nullptr) << init;
    }
    int called = 0;
    for (const OpInfo& op : info.ops()) {
        if (op.arity == 0) {
            // Each operation without parameters is called with no ad behind it, so this covers the
            // missing-ad path of all of them. An operation added to the facade is picked up by the
            // loop and then has to be counted in the total below.
            EXPECT_TRUE(op.call(*ads, {})) << op.name;
            ++called;
        }
    }
    EXPECT_EQ(called, 21);  // seven shows, seven hides, seven full-screen operations
    frames(2);
    EXPECT_TRUE(sdk.journal().empty());
    EXPECT_FALSE(ads->showAdmobInsterstitial);
    EXPECT_EQ(info.field("showAdmobInsterstitial")->kind, FieldKind::Bool);
    // The start-up schedules this operation by name for its delayed banner layout, so it has to be
    // registered under exactly this spelling.
    EXPECT_NE(adInitialize::staticClassInfo().op("showAdmobBanner", 0), nullptr);
}

TEST_F(AdsFacadeTest, TheRegistrationTokenIsLoggedShortened) {
    const std::string token = game.push().token();
    // A token of six characters or fewer would be logged whole, and the check that the full token
    // is absent would then mean nothing.
    ASSERT_GT(token.size(), 6u);
    start();
    ASSERT_TRUE(
        runUntil([&] { return engine->log().contains("Received Registration Token: "); }, 10));
    EXPECT_EQ(logCount("Received Registration Token: " + token.substr(0, 6) + "…"), 1);
    EXPECT_FALSE(engine->log().contains(token));

    game.push().sendMessage("farm-co-op");
    EXPECT_FALSE(engine->log().contains("Received a new message from: "));
    frames(1);
    EXPECT_EQ(logCount("Received a new message from: farm-co-op"), 1);
}

}  // namespace

namespace {

/// What an earned rewarded video pays, by the reward kind the offering screen wrote.
class RewardDispatchTest : public AdsFacadeTest {
protected:
    // The stub MainMenu gives the skip reward a scene to load. The facade exists once start() has
    // run, which earn() relies on.
    void SetUp() override {
        AdsFacadeTest::SetUp();
        engine->addScene("MainMenu", [](Scene& s) { s.createObject("menu"); });
        start();
    }
    // Calls the reward handler directly, without a video, so the tests here see only how the
    // pending kind is paid. AWatchedVideoPaysTheKindWrittenBeforeIt goes the whole way through the
    // SDK.
    void earn() { AdsManager::Instance(*engine)->HandleUserEarnedReward("coins", 10); }
    Store& store() { return engine->store(); }
};

TEST_F(RewardDispatchTest, CashAndLifeRewards) {
    // Kind 10 pays 100 cash, so 250 becomes 350. Paying sets the kind back to 0, and that is why
    // the second earn() changes nothing.
    store().setInt("freecash", 10);
    store().setInt("totalCash", 250);
    earn();
    EXPECT_EQ(store().getInt("totalCash"), 350);
    EXPECT_EQ(store().getInt("freecash"), 0);
    earn();
    EXPECT_EQ(store().getInt("totalCash"), 350) << "a reward pays once";

    game.lives().setLives(1);
    // Kind 30 pays one life, so 1 becomes 2.
    store().setInt("freecash", 30);
    earn();
    EXPECT_EQ(game.lives().lives(), 2);
    EXPECT_EQ(store().getInt("freecash"), 0);
    EXPECT_EQ(logCount("HandleRewardedAdRewarded event received for 10 coins"), 3)
        << "the line is written whatever the kind";
}

TEST_F(RewardDispatchTest, SkipCountsTheLevelAsPassedAndGoesBackToTheMenu) {
    struct Case {
        int mode;
        int stored;
        int after;
        const char* key;
    };
    // Every mode raises its own counter, with the keys that a won level writes.
    for (Case c :
         {Case{2, 3, 5, "levels04"}, Case{2, 7, 7, "levels04"}, Case{1, 0, 5, "levels4"},
          Case{3, 0, 5, "levels004"}, Case{3, 9, 9, "levels004"}, Case{4, 2, 5, "levels0004"},
          Case{0, 0, 0, "levels4"}, Case{5, 0, 0, "levels00004"}}) {
        // The previous round ended in MainMenu, so each round goes back to Boot to make the scene
        // change visible again.
        engine->loadScene("Boot");
        frames(1);
        store().setInt("freecash", 20);
        store().setInt("modeselect", c.mode);
        store().setInt("carselectednow", 4);
        store().setInt(c.key, c.stored);
        GuiManagersShared::lvlNumber = 5;
        int cash = store().getInt("totalCash");
        earn();
        EXPECT_EQ(store().getInt(c.key), c.after) << "mode " << c.mode;
        EXPECT_EQ(store().getInt("freecash"), 0);
        EXPECT_EQ(store().getInt("totalCash"), cash) << "a skip pays no cash";
        // After 25 frames the change must not have happened yet. The ten further frames allowed
        // below leave room for the load itself to finish.
        frames(25);
        EXPECT_EQ(engine->activeScene().name(), "Boot");
        EXPECT_TRUE(runUntil([&] { return engine->activeScene().name() == "MainMenu"; }, 10))
            << "mode " << c.mode << ": back to the main menu after 26 frames";
    }
}

TEST_F(RewardDispatchTest, NoKindPendingPaysNothing) {
    store().setInt("totalCash", 40);
    earn();
    EXPECT_EQ(store().getInt("totalCash"), 40);
    // A missing key counts as no kind pending, and the handler must not create it by writing a 0.
    EXPECT_FALSE(store().hasKey("freecash"));
}

TEST_F(RewardDispatchTest, AWatchedVideoPaysTheKindWrittenBeforeIt) {
    ASSERT_TRUE(runUntil([this] { return AdsManager::Instance(*engine)->rewardedAd->isLoaded(); }));
    store().setInt("freecash", 10);
    call("rewardedvideoAD");
    ASSERT_TRUE(runUntil([&] { return sdk.rewardedShowing(); }));
    ASSERT_TRUE(sdk.finishRewarded());
    // The reward arrives in a frame after the video has finished, so the test waits for the cash.
    // The new store starts without any, which makes the total exactly 100.
    ASSERT_TRUE(runUntil([&] { return store().getInt("totalCash") == 100; }));
    EXPECT_EQ(store().getInt("freecash"), 0);
}

}  // namespace

namespace {

/// The small ad components that scenes wire to buttons and panels.
class AdMomentsTest : public AdsFacadeTest {
protected:
    Store& store() { return engine->store(); }
    void SetUp() override {
        AdsFacadeTest::SetUp();
        start();
        // An empty answer from adVisible counts as not visible, so the wait simply goes on. The
        // tests below rely on the other slots being hidden, as the start-up's layout leaves them.
        ASSERT_TRUE(runUntil([this] { return sdk.adVisible("topright").value_or(false); }));
    }
};

TEST_F(AdMomentsTest, ButtonsShowTheirBannerSlot) {
    struct Case {
        const char* op;
        const char* slot;
    };
    GameObject* o = engine->activeScene().createObject("Buttons");
    auto* buttons = o->addComponent<ALLADSCALLING>();
    for (Case c : {Case{"TOPLEFT", "topleft"}, Case{"TOPcenter", "topcentre"},
                   Case{"bottomLEFT", "bottomleft"}, Case{"bottomright", "bottomright"},
                   Case{"bottomcenter", "bottomcentre"}, Case{"medium", "medium"}}) {
        // Checked before the press, so that the visible banner afterwards is the button's doing.
        // An unknown slot would give an empty answer, and value() would then throw and fail the
        // test.
        EXPECT_FALSE(sdk.adVisible(c.slot).value()) << c.slot;
        ASSERT_TRUE(buttons->classInfo().op(c.op, 0)->call(*buttons, {}));
        EXPECT_TRUE(sdk.adVisible(c.slot).value()) << c.op;
    }
    // Showing banners must not leave a reward kind behind, or the next watched video would pay for
    // it.
    EXPECT_FALSE(store().hasKey("freecash"));
    ASSERT_TRUE(buttons->classInfo().op("showinetrstitial", 0)->call(*buttons, {}));
    EXPECT_TRUE(runUntil([this] { return sdk.interstitialShowing(); }, 5));
}

TEST_F(AdMomentsTest, ModePanelSwapsTheBottomLeftBannerForTheMediumOneEachTimeItOpens) {
    call("showBannerBottomLeft");
    GameObject* panel = engine->activeScene().createObject("ModePanel");
    // The panel is inactive while the component is added, so the first swap comes from opening the
    // panel in the loop.
    panel->setActive(false);
    panel->addComponent<modeselectionads>();
    // The second round catches a swap tied to the component's first start, which would pass once
    // and then never happen again.
    for (int i = 0; i < 2; ++i) {
        call("showBannerBottomLeft");
        call("hideBannerMedium");
        // No frame runs before the checks, so the swap has to happen inside setActive itself.
        panel->setActive(true);
        EXPECT_TRUE(sdk.adVisible("medium").value());
        EXPECT_FALSE(sdk.adVisible("bottomleft").value());
        panel->setActive(false);
    }
}

TEST_F(AdMomentsTest, MenuAdCallCoversTheScreenFor101Frames) {
    auto* moments = engine->activeScene().createObject("Moments")->addComponent<alladscallingsz>();
    // Gives the sprite a name by which the full-screen draw can be recognised below.
    moments->loadingtex.name = "loading";
    frames(1);
    moments->Menuadcall();
    frames(100);
    ASSERT_EQ(engine->ui().fullScreenDraws().size(), 1u);
    EXPECT_EQ(engine->ui().fullScreenDraws()[0].sprite.name, "loading");
    frames(1);
    // The flag falls in this frame, but what the frame drew may still be listed. One more frame is
    // therefore run before the draw list is checked to be empty.
    EXPECT_FALSE(moments->loadingbool) << "gone after the 101st frame";
    frames(1);
    EXPECT_TRUE(engine->ui().fullScreenDraws().empty());
}

}  // namespace
