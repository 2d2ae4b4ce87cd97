// The task levels' screens around the ad slots: in every state a task level's ad moments
// put the banners in, and in the task menu (which shows no ads of its own, so any banner
// the screen before left may show), no button a player needs and no text lies under a
// banner. Checked on the UI model at 1280 x 720 and on a wide phone (1600 x 720).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Game.h"
#include "platform/core/GameObject.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"
#include "render/AdOverlay.h"
#include "services/AdsSdk.h"
#include "services/LivesService.h"
#include "services/ProcessServices.h"

using namespace fg;

namespace {

// A fixed step of a sixtieth of a second, so frame counts below read as time: 30 frames are half a
// second, 240 are four seconds.
constexpr float kDt = 1.0f / 60;
// The index of a name here is also cast to BannerSlot in covered(), so the order must match that
// enum and there must be a name for each of the kBannerSlotCount slots.
const char* const kSlots[] = {"topleft",     "topright",     "topcentre", "bottomleft",
                              "bottomright", "bottomcentre", "medium"};

// The comparisons are strict, so shared edges do not count: a button whose right edge is at x =
// 320 is clear of a banner that starts at 320.
bool overlaps(const Rect& r, const PixelRect& b) {
    return r.x < static_cast<float>(b.x + b.width) && r.xMax() > static_cast<float>(b.x) &&
           r.y < static_cast<float>(b.y + b.height) && r.yMax() > static_cast<float>(b.y);
}

// The walk starts at the object itself, so a root counts as within itself. A null root matches
// nothing.
bool within(const GameObject* o, const GameObject* root) {
    for (; o; o = o->parent()) {
        if (o == root) {
            return true;
        }
    }
    return false;
}

class TaskScreens {
public:
    // Waits up to 240 frames for the scene to become active and then returns either way, so a test
    // that depends on the scene has to check its name itself.
    explicit TaskScreens(const std::string& scene, int width = 1280) {
        GameOptions opt;
        opt.quiet = true;
        opt.startScene = scene;
        opt.screenWidth = width;
        opt.screenHeight = 720;
        game = std::make_unique<Game>(opt);
        // Set before the first frame runs, so that no ad request made by the scenes waits on a
        // simulated load.
        game->services().ads().setLoadDelay(0);
        game->engine().store().setInt("newpp", 1);
        game->services().lives().setLives(3);
        for (int i = 0; i < 240 && game->engine().activeScene().name() != scene; ++i) {
            frames(1);
        }
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            game->runFrame(kDt);
        }
    }
    Engine& engine() { return game->engine(); }
    /// Buttons and texts under `root` (the whole screen when null) that lie under a banner:
    /// the visible ones, or every slot with `everySlot`.
    std::vector<std::string> covered(const char* root, bool everySlot = false) {
        Engine& e = engine();
        GameObject* r = root ? e.find(root) : nullptr;
        std::vector<std::string> out;
        const int w = e.input().screenWidth();
        const int h = e.input().screenHeight();
        // Each element is tested against each slot separately, so one that lies under two banners
        // is listed twice.
        for (int s = 0; s < kBannerSlotCount; ++s) {
            if (!everySlot && !*game->services().ads().adVisible(kSlots[s])) {
                continue;
            }
            // Placed from the current screen size, since the same slot covers different pixels at
            // 1280 and at 1600 wide.
            const PixelRect b = bannerRect(static_cast<BannerSlot>(s), w, h);
            for (const UiElement& el : e.ui().elements()) {
                const GameObject* o = el.object;
                if (root && !within(o, r)) {
                    continue;
                }
                const Button* button = o->getComponent<Button>();
                const Text* text = o->getComponent<Text>();
                // Plain images, buttons that cannot be pressed and empty texts may lie under a
                // banner; only what can be pressed or read is reported.
                const bool matters =
                    (button && button->interactable) || (text && !text->text.empty());
                if (matters && overlaps(el.rect, b)) {
                    out.push_back(o->name() + " under the " + kSlots[s] + " banner");
                }
            }
        }
        return out;
    }
    std::unique_ptr<Game> game;
};

// An empty list gives an empty string, so comparing with "" passes when nothing is covered and
// otherwise prints each offender in the failure message.
std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) {
        s += x + "; ";
    }
    return s;
}

struct ScreenCase {
    const char* scene;
    int width;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// ScreenCase.
void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.scene << " at " << c.width << "x720";
}

class TaskScreensTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(TaskScreensTest, NothingAPlayerNeedsLiesUnderABanner) {
    TaskScreens t(GetParam().scene, GetParam().width);
    Engine& e = t.engine();
    ASSERT_EQ(e.activeScene().name(), GetParam().scene);
    t.frames(30);  // the start's four corners
    EXPECT_EQ(joined(t.covered("Canvas")), "") << "at the start";
    t.frames(200);  // three seconds in: the bottom centre banner
    EXPECT_EQ(joined(t.covered("Canvas")), "") << "while driving";
    // An ASSERT inside the lambda returns from the lambda only; the test body carries on after a
    // failed click.
    auto open = [&](const char* path) {
        std::string why;
        GameObject* b = e.find(path);
        ASSERT_NE(b, nullptr) << path;
        ASSERT_TRUE(e.ui().click(*b, &why)) << path << ": " << why;
        t.frames(20);  // past the 16 frames of the panel's banner routine
    };
    open("Canvas/SettingsButton");
    EXPECT_EQ(joined(t.covered("Canvas/SettingsPanel")), "") << "settings";
    open("Canvas/SettingsPanel/Box/CloseButton");
    open("Canvas/PauseButton");
    EXPECT_EQ(joined(t.covered("Canvas/PausePanel")), "") << "paused";
    t.game->services().ads().closeShowing();
    open("Canvas/PausePanel/Box/ResumeButton");
    // The finish is brought on by writing the store key instead of driving the level; 160 frames,
    // about 2.7 seconds, then pass before the panel is checked.
    e.store().setInt("completeBG", 10);
    t.frames(160);
    EXPECT_EQ(joined(t.covered("Canvas/CompletePanel")), "") << "complete";
}

TEST_P(TaskScreensTest, TheFailedPanelIsClearOfItsBanners) {
    TaskScreens t(GetParam().scene, GetParam().width);
    t.frames(5);
    Component* session = nullptr;
    // Found by its reflected class name, which spares the test the class's own header. If several
    // match, the last one is used.
    for (Component* c : t.engine().allComponents()) {
        if (c->classInfo().name() == "gameScript") {
            session = c;
        }
    }
    ASSERT_NE(session, nullptr);
    session->classInfo().field("totalTime")->set(*session, Value(0.1f));
    t.frames(160);
    // covered() returns an empty list for a root it cannot find, so without this check a missing
    // panel would pass the next line.
    ASSERT_TRUE(t.engine().find("Canvas/FailedPanel"));
    EXPECT_EQ(joined(t.covered("Canvas/FailedPanel")), "");
}

// Two widths by seven scenes make 14 cases.
std::vector<ScreenCase> everyTaskScene() {
    std::vector<ScreenCase> out;
    for (int width : {1280, 1600}) {
        for (const char* scene :
             {"Start Up", "Level 1", "Spray", "Level 2", "Level 3", "Harvest", "Trolly"}) {
            out.push_back({scene, width});
        }
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(EveryTaskScene, TaskScreensTest, ::testing::ValuesIn(everyTaskScene()),
                         [](const auto& info) {
                             // Test names may not contain spaces, so "Start Up" at 1280 becomes
                             // Start_Up_1280; the width keeps the two runs of a scene apart.
                             std::string n = info.param.scene;
                             for (char& c : n) {
                                 c = c == ' ' ? '_' : c;
                             }
                             return n + "_" + std::to_string(info.param.width);
                         });

class TaskMenuScreensTest : public ::testing::TestWithParam<int> {};

TEST_P(TaskMenuScreensTest, EveryDialogueIsClearOfEverySlot) {
    TaskScreens t("Main Menu", GetParam());
    Engine& e = t.engine();
    e.store().setInt("levels", 9);
    t.frames(2);
    EXPECT_EQ(joined(t.covered("Canvas/MainPanel", true)), "");
    for (const char* dialogue : {"Canvas/SelectionsDialogue", "Canvas/HelpDialogue",
                                 "Canvas/QuitDialogue", "Canvas/Loading"}) {
        // The lookup includes inactive objects because a dialogue may still be closed. One frame
        // runs before the check, and each dialogue is closed again before the next opens, so they
        // are checked one at a time.
        e.find(dialogue, true)->setActive(true);
        t.frames(1);
        EXPECT_EQ(joined(t.covered(dialogue, true)), "") << dialogue;
        e.find(dialogue)->setActive(false);
    }
}

TEST_P(TaskMenuScreensTest, TheFinishLightsPanelIsClearOfItsBanners) {
    TaskScreens t("Start Up", GetParam());
    t.frames(200);
    t.engine().find("Canvas/SuccessPanel", true)->setActive(true);
    t.frames(1);
    EXPECT_EQ(joined(t.covered("Canvas/SuccessPanel")), "");
}

INSTANTIATE_TEST_SUITE_P(Sizes, TaskMenuScreensTest, ::testing::Values(1280, 1600),
                         [](const auto& info) { return std::to_string(info.param) + "x720"; });

}  // namespace
