// The start-up scene loaded a second time in one process (a race's menu button goes back to
// build index 0): the ads are not made again, but a game left paused runs again and the
// splash moves on to the main menu.

#include <gtest/gtest.h>

#include "ads/AdsManager.h"
#include "ads/adInitialize.h"
#include "app/Game.h"
#include "platform/core/GameObject.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"
#include "services/BannerView.h"
#include "state/SharedState.h"

using namespace fg;

namespace {

constexpr float kFrame = 1.0f / 60;

class StartupReloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameOptions o;
        o.quiet = true;
        game = std::make_unique<Game>(o);
        game->engine().store().setInt("newpp", 1);  // the privacy notice was accepted before
    }
    void TearDown() override { game.reset(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            game->runFrame(kFrame);
        }
    }
    /// Frames until the active scene has that name; false after `limit` frames.
    bool until(const char* scene, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (game->engine().activeScene().name() == scene) {
                return true;
            }
            game->runFrame(kFrame);
        }
        return game->engine().activeScene().name() == scene;
    }
    Engine& engine() { return game->engine(); }
    std::unique_ptr<Game> game;
};

TEST_F(StartupReloadTest, APausedGameLoadingTheStartUpAgainRunsAgainWithTheSameAds) {
    ASSERT_TRUE(until("MainMenu", 4 * 60 + 10));
    AdsManager* ads = AdsManager::Instance(game->engine());
    ASSERT_NE(ads, nullptr);
    const BannerView* topLeft = ads->bannerViewtopLeft.get();
    ASSERT_NE(topLeft, nullptr);
    engine().store().setInt("completNext", 10);

    // Paused as hard as the race pauses, then back to build index 0.
    engine().setTimeScale(0);
    engine().loadScene(0);
    frames(1);
    EXPECT_EQ(engine().activeScene().buildIndex(), 0);
    EXPECT_FLOAT_EQ(engine().time().timeScale, 1) << "the start-up's first frame runs again";
    EXPECT_EQ(AdsManager::Instance(game->engine()), ads) << "the first facade stays";
    EXPECT_EQ(ads->bannerViewtopLeft.get(), topLeft) << "no ad is made again";
    EXPECT_EQ(engine().store().getInt("completNext"), 10) << "written once per process only";
    EXPECT_EQ(engine().findObjectsOfType<AdsManager>(true).size(), 1u);

    // The splash loads the main menu 3.5 s after it shows, as at launch.
    frames(3 * 60);
    EXPECT_EQ(engine().activeScene().buildIndex(), 0);
    EXPECT_TRUE(until("MainMenu", 60 + 10));
}

TEST_F(StartupReloadTest, TheFirstStartUpKeepsItsBannerCallThroughAQuickSceneChange) {
    // A start straight into another scene leaves the start-up scene on the next frame; the
    // half-second banner layout still comes.
    frames(1);
    engine().loadScene("MainMenu");
    frames(40);
    AdsManager* ads = AdsManager::Instance(game->engine());
    ASSERT_NE(ads, nullptr);
    EXPECT_TRUE(ads->bannerViewtopRight->isShown());
    EXPECT_FALSE(ads->bannerViewbottomLeft->isShown());
}

}  // namespace
