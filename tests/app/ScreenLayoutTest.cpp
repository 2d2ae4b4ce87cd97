// Every screen a player reaches, walked through its real buttons headless: no button, slider,
// touch control or text may lie under a banner that the ads service shows on that screen,
// on a 1280 x 720 screen and on a wide phone (1600 x 720). Each screen is checked on every
// frame of a short watch, so banners that change a few frames after a panel opens count too.
//
// A new screen is one more line in kScreens: how to reach it from a fresh start.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/ScenarioRunner.h"
#include "platform/core/GameObject.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"
#include "services/AdPlacement.h"
#include "services/ProcessServices.h"
#include "support/TempDir.h"

using namespace fg;

namespace {

// From a first start to the main menu: the privacy notice accepted, the splash, the
// interstitial that follows the acceptance closed.
const std::string kToMainMenu =
    "frames 40\n"
    "click Canvas/PrivacyNotice/Dialog/AcceptButton\n"
    "until scene MainMenu within 6\n"
    "ads close\n"
    "frames 30\n";
// The scripts build on one another, and each piece ends with a newline so that the next command
// starts on its own line. Objects in one file are initialised from top to bottom, so a script has
// to stand below the ones it is built from.
const std::string kToGarage = kToMainMenu + "click Canvas/MainPanel/PlayButton\nframes 3\n";
// The mode panel is waited for, up to 2 seconds, instead of counting frames; if it does not open,
// the until fails and the screen is reported as not reached.
const std::string kToModes = kToGarage +
                             "click Canvas/GaragePanel/SelectButtons/SelectButton0\n"
                             "until active Canvas/ModePanel true within 2\n";
const std::string kToLevels = kToModes + "click Canvas/ModePanel/MountainButton\nframes 3\n";
// The farm level as a level button starts it, with one life spent.
const std::string kToFarm = kToLevels +
                            "click @GuiManagers.levelsPanel/#0\n"
                            "until scene GP1 within 5\n"
                            "ads close\n"
                            "frames 3\n";
// The lives panel through the main panel's counter, and its lives used up one by one.
const std::string kToLivesPanel = kToMainMenu + "click Canvas/MainPanel/LivesButton\nframes 2\n";
// Goes after kToLivesPanel, which leaves the lives panel open with all lives in hand; three clicks
// bring them down to none. Two frames after each click let the panel react before the next one.
const std::string kUseThreeLives =
    "click Canvas/Lives/LivesPanel/Card/UseLifeButton\nframes 2\n"
    "click Canvas/Lives/LivesPanel/Card/UseLifeButton\nframes 2\n"
    "click Canvas/Lives/LivesPanel/Card/UseLifeButton\nframes 2\n";
// The race menu and the bus showroom through the main panel's doors.
const std::string kToRaceMenu = kToMainMenu +
                                "click Canvas/MainPanel/RaceButton\n"
                                "until scene GameLiveMenu within 3\nframes 3\n";
// The part after @ names a component's class and one of its fields, and the rest is a path below
// the object that the field holds. This finds the button wherever the panel sits in the scene.
const std::string kToRaceColours = kToRaceMenu + "click @GameMenu.MenuPenal/PlayButton\nframes 3\n";
const std::string kToRaceGrid =
    kToRaceColours + "click @GameMenu.CycleSelection/CycleBlue\nframes 3\n";
// The scene change is waited for, and the full-screen ad is closed afterwards. An ad left open
// would make coveredElements return nothing, and the watch would check nothing.
const std::string kToRace = kToRaceGrid +
                            "click @GameMenu.LevelSelection/Grid/Level1\n"
                            "until scene GamePlay within 6\n"
                            "ads close\nframes 3\n";
const std::string kToShowroom = kToMainMenu +
                                "click Canvas/MainPanel/ShowroomButton\n"
                                "until scene BusShowroom within 3\nframes 3\n";
// A number in brackets picks one entry of a list field, here the showroom's first panel; the
// scripts below go on to its third and fourth.
const std::string kToBusStand =
    kToShowroom + "click @MainMenuManager.menupanel[0]/PlayButton\nframes 3\n";
const std::string kToBusSets = kToBusStand + "click @MainMenuManager.playButton\nframes 3\n";
const std::string kToBusGrid =
    kToBusSets + "click @MainMenuManager.menupanel[2]/TownButton\nframes 3\n";
// Waits for build index 2 instead of a scene name, then plays three frames in the new scene before
// the watch begins.
const std::string kToBusLevel = kToBusGrid +
                                "click @MainMenuManager.menupanel[3]/Levels/Level1\n"
                                "until sceneindex == 2 within 3\nframes 3\n";
// The task levels' menu through the main panel's FARM TASKS (the farm menu's banners stay
// up: the menu shows no ads of its own), its grid with the first five tasks open.
const std::string kToTaskMenu = kToMainMenu +
                                "set pref int levels 4\n"
                                "click Canvas/MainPanel/TaskLevelsButton\n"
                                "until scene \"Main Menu\" within 3\nframes 3\n";
const std::string kToTaskGrid =
    kToTaskMenu + "click Canvas/MainPanel/Column/PlayButton\nframes 3\n";
// A task scene started on its own, past its first frame.
const std::string kTaskDirect = "frames 2\n";
// The farm level started on its own (--scene GP1), on its second level (no phone call).
const std::string kFarmDirect = "set static GuiManagers.lvlNumber 2\nframes 40\n";

// One row of the table: where to start, how to get to the screen and how long to look at it. Rows
// share no state, since the test gives each one a new runner and a new save folder.
struct Screen {
    const char* name;
    // Naming a scene here skips the menus and makes the row shorter, but the screen is then seen
    // as it looks without the steps that normally lead to it.
    const char* startScene;  // empty: from the start-up scene
    std::string script;      // reaches the screen from a fresh start
    // Counted at 1/60 s a frame: 10 is about a sixth of a second, 200 about 3.3 seconds, for
    // screens on which banners or panels come and go later.
    int watchFrames;         // checked on each of these frames after the script
    /// When set, the save folder starts with a progress.db of these bytes (a damaged save
    /// brings up the save notice).
    std::string progressFile = {};
};

// Rows can stand in any order. A script ends as soon as the screen is up, so that the watch sees
// the first frames as well, when banners change. Screens with a full-screen ad are often listed
// twice, before and after it is closed, because the check skips frames while the ad is up. Results
// are reached by short cuts, such as moving the tractor to the parking zone or setting the static
// that ends the level, which keeps the walk short and repeatable.
const std::vector<Screen> kScreens = {
    {"privacy notice", "", "frames 40\n", 10},
    {"splash", "",
     "frames 40\nclick Canvas/PrivacyNotice/Dialog/AcceptButton\nframes 3\nads close\n", 30},
    {"main panel", "", kToMainMenu, 10},
    {"privacy notice under the save notice", "", "frames 40\n", 10, "not a database"},
    {"main panel under the save notice", "",
     "frames 40\nclick Canvas/PrivacyNotice/Dialog/AcceptButton\nuntil scene MainMenu within 6\n"
     "ads close\nframes 30\n",
     10, "not a database"},
    {"farm level under the save notice", "GP1", kFarmDirect, 30, "not a database"},
    {"main panel, sound off", "", kToMainMenu + "click Canvas/MainPanel/Sound_On\nframes 3\n", 5},
    {"exit dialog", "", kToMainMenu + "click Canvas/MainPanel/ExitButton\nframes 3\n", 10},
    {"exit dialog by escape", "", kToMainMenu + "key escape\nframes 3\n", 10},
    {"garage, tractor 0", "", kToGarage, 10},
    {"garage, tractor for sale", "", kToGarage + "click Canvas/GaragePanel/NextButton\nframes 3\n",
     10},
    {"garage, not enough cash", "",
     kToGarage + "click Canvas/GaragePanel/NextButton\nframes 3\n"
                 "click Canvas/GaragePanel/BuyButtons/BuyButton1\nframes 3\n",
     10},
    {"mode selection from the garage", "", kToModes, 10},
    {"mode selection from the main panel", "",
     kToMainMenu + "click Canvas/MainPanel/ModeButton\nframes 3\n", 10},
    {"level grid", "", kToLevels, 10},
    {"level grid, second page", "",
     kToLevels + "click Canvas/LevelPanel/NextPageButton\nframes 3\n", 10},
    {"level grid, no lives", "",
     kToLevels + "lives 0\nclick @GuiManagers.levelsPanel/#0\nframes 3\n", 10},
    {"loading panel", "", kToLevels + "click @GuiManagers.levelsPanel/#0\nframes 2\n", 18},
    {"loading panel after its interstitial", "",
     kToLevels + "click @GuiManagers.levelsPanel/#0\nuntil ad interstitial true within 2\n"
                 "ads close\nframes 1\n",
     40},
    {"level grid back from a won level", "",
     kToFarm + "click Canvas/PhoneCall/SkipButton\nframes 3\n"
               "teleport TractorRig/Tractor to Environments/Layout1/ParkingZone\n"
               "until active Canvas/CompletePanel true within 14\n"
               "until ad interstitial true within 2\nads close\n"
               "click Canvas/CompletePanel/NextButton\nuntil scene MainMenu within 3\nframes 3\n",
     10},
    {"farm level, phone call", "", kToFarm, 10},
    {"farm level, driving", "", kToFarm + "click Canvas/PhoneCall/SkipButton\nframes 3\n", 60},
    {"farm level started on its own", "GP1", kFarmDirect, 60},
    {"farm level, sound off", "GP1", kFarmDirect + "click Canvas/SoundControls/SoundOn\nframes 3\n",
     5},
    {"farm level, settings", "GP1", kFarmDirect + "click Canvas/SettingsButton\nframes 3\n", 10},
    {"farm level, paused", "GP1", kFarmDirect + "click Canvas/PauseButton\nframes 1\n", 30},
    {"farm level, paused after its interstitial", "GP1",
     kFarmDirect + "click Canvas/PauseButton\nuntil ad interstitial true within 2\nads close\n"
                   "frames 1\n",
     10},
    {"farm level, resumed", "GP1",
     kFarmDirect + "click Canvas/PauseButton\nuntil ad interstitial true within 2\nads close\n"
                   "click Canvas/PausePanel/ResumeButton\nframes 1\n",
     30},
    {"farm level, resumed at once", "GP1",
     kFarmDirect + "click Canvas/PauseButton\nframes 3\nclick Canvas/PausePanel/ResumeButton\n"
                   "frames 1\n",
     40},
    {"farm level, complete", "GP1",
     kFarmDirect + "teleport TractorRig/Tractor to Environments/Layout2/ParkingZone\n"
                   "until static GameManager.gamewin == true within 10\nframes 1\n",
     200},
    {"farm level, failed", "GP1", kFarmDirect + "set static GameManager.gameover true\nframes 1\n",
     200},
    {"lives panel, lives full", "", kToLivesPanel, 150},
    {"lives panel, one life", "",
     kToLivesPanel + "click Canvas/Lives/LivesPanel/Card/UseLifeButton\nframes 2\n"
                     "click Canvas/Lives/LivesPanel/Card/UseLifeButton\nframes 2\n",
     10},
    {"lives panel, out of lives", "", kToLivesPanel + kUseThreeLives, 150},
    {"lives panel, out of lives, notice closed", "",
     kToLivesPanel + kUseThreeLives +
         "click Canvas/Lives/LivesPanel/Card/NoLivesNotice/OkButton\nframes 2\n",
     10},
    {"lives panel from the level grid's notice", "",
     kToLivesPanel + kUseThreeLives +
         "click Canvas/Lives/LivesPanel/Card/CloseButton\nframes 2\n"
         "click Canvas/MainPanel/ModeButton\nframes 3\nclick Canvas/ModePanel/MountainButton\n"
         "frames 3\nclick @GuiManagers.levelsPanel/#0\nframes 3\n"
         "click Canvas/NoLivesNotice/Dialog/GetLivesButton\nframes 2\n",
     30},
    {"lives panel after its video", "",
     kToLivesPanel + kUseThreeLives +
         "click Canvas/Lives/LivesPanel/Card/NoLivesNotice/VideoButton\n"
         "until ad rewarded true within 2\nads finish\nframes 2\n",
     10},
    {"other games", "", kToMainMenu + "click Canvas/MainPanel/MoreButton\nframes 2\n", 10},
    {"task menu", "", kToTaskMenu, 10},
    {"task menu, how to play", "",
     kToTaskMenu + "click Canvas/MainPanel/Column/HelpButton\nframes 3\n", 10},
    {"task menu, quit question", "",
     kToTaskMenu + "click Canvas/MainPanel/Column/QuitButton\nframes 3\n", 10},
    {"task menu, other games", "",
     kToTaskMenu + "click Canvas/MainPanel/Column/MoreButton\nframes 3\n", 10},
    {"task menu, task grid", "", kToTaskGrid, 10},
    {"task menu, loading a task", "",
     kToTaskGrid + "click Canvas/SelectionsDialogue/Grid/Level5\nframes 2\n", 140},
    {"task level from the grid, its start and play", "",
     kToTaskGrid + "click Canvas/SelectionsDialogue/Grid/Level5\n"
                   "until scene \"Level 3\" within 4\n",
     200},
    {"task level Start Up, start and play", "Start Up", kTaskDirect, 200},
    {"task level Level 1, start and play", "Level 1", kTaskDirect, 200},
    {"task level Spray, start and play", "Spray", kTaskDirect, 200},
    {"task level Level 2, start and play", "Level 2", kTaskDirect, 200},
    {"task level Level 3, start and play", "Level 3", kTaskDirect, 200},
    {"task level Harvest, start and play", "Harvest", kTaskDirect, 200},
    {"task level Trolly, start and play", "Trolly", kTaskDirect, 200},
    {"task level, settings", "Level 1", kTaskDirect + "click Canvas/SettingsButton\nframes 3\n",
     10},
    {"task level, paused", "Level 1", kTaskDirect + "click Canvas/PauseButton\nframes 1\n", 30},
    {"task level, resumed", "Level 1",
     kTaskDirect + "seconds 3.5\nclick Canvas/PauseButton\nuntil ad interstitial true within 1\n"
                   "ads close\nclick Canvas/PausePanel/Box/ResumeButton\nframes 1\n",
     30},
    {"task level, complete", "Level 1",
     kTaskDirect + "seconds 3.5\nset pref int completeBG 10\nframes 1\n", 200},
    {"task level, failed", "Level 1",
     kTaskDirect + "seconds 3.5\nset field gameScript.totalTime 0.1\nframes 1\n", 200},
    {"task level, the finish light's panel", "Start Up",
     kTaskDirect + "seconds 3.5\nteleport TractorRig/Tractor to Farm/FinishLight\nframes 3\n", 10},
    {"race menu", "", kToRaceMenu, 30},
    {"race menu, exit dialog", "", kToRaceMenu + "key escape\nframes 3\n", 10},
    {"race menu, bicycle colours", "", kToRaceColours, 30},
    {"race menu, main panel over the colours", "",
     kToRaceColours + "click @GameMenu.CycleSelection/BackButton\nframes 3\n", 30},
    {"race menu, race grid", "", kToRaceGrid, 10},
    {"race menu, race grid opened by a win", "",
     kToMainMenu + "set pref int completNext 10\nclick Canvas/MainPanel/RaceButton\n"
                   "until scene GameLiveMenu within 3\n",
     30},
    {"race menu, loading", "", kToRaceGrid + "click @GameMenu.LevelSelection/Grid/Level1\n", 80},
    {"race, countdown and riding", "", kToRace, 300},
    {"race, paused", "", kToRace + "click Canvas/PauseButton\nframes 3\n", 10},
    {"race, won", "", kToRace + "teleport @Player to EndPoint\nframes 3\n", 200},
    {"race, lost on a mine", "",
     kToRace + "set static GuiManagers.lvlNumber 2\nframes 2\n"
               "teleport @Player to Landmines/Mine1\nframes 3\n",
     120},
    {"bus showroom", "", kToShowroom, 10},
    {"bus showroom, exit dialog", "", kToShowroom + "key escape\nframes 3\n", 10},
    {"bus showroom, stand", "", kToBusStand, 10},
    {"bus showroom, a bus for sale", "",
     kToBusStand + "click @MainMenuManager.menupanel[1]/RightButton\nframes 3\n", 10},
    {"bus showroom, level sets", "", kToBusSets, 10},
    {"bus showroom, level grid", "", kToBusGrid, 10},
    {"bus level, driving", "", kToBusLevel, 60},
    {"bus level, route done", "",
     kToBusLevel + "teleport BusRig/Bus 2.5 0.6 55 0\nseconds 2\n"
                   "teleport BusRig/Bus 2.5 0.6 120 0\nseconds 2\n",
     20},
};

struct ScreenSize {
    int width;
    int height;
};
// Both are 720 high, so the second one adds only width: 320 pixels that move whatever is tied to
// the right edge or the centre. An element can be free of a banner at one size and under it at the
// other.
const ScreenSize kSizes[] = {{1280, 720}, {1600, 720}};

// GoogleTest finds this by the type's namespace, so it has to stay in the same one as ScreenSize.
// Without it a failing parameter is printed as raw bytes.
void PrintTo(const ScreenSize& s, std::ostream* os) {
    *os << s.width << "x" << s.height;
}

// Puts the parents in front, one at a time, up to the root: Heading, Dialog/Heading, and at last
// Canvas/PrivacyNotice/Dialog/Heading. The result has the form that the scripts use to name an
// object.
std::string pathOf(const GameObject& o) {
    std::string path = o.name();
    for (const GameObject* p = o.parent(); p; p = p->parent()) {
        path = p->name() + "/" + path;
    }
    return path;
}

// Rectangles that merely share an edge do not overlap: with one ending at x = 10 and the other
// starting there, 10 < 10 is false. A rectangle of no width inside another one does count, which
// is why coveredElements sorts out empty ones first.
bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

// Edges may coincide, so a panel of exactly the element's size contains it.
bool containsRect(const Rect& outer, const Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.xMax() <= outer.xMax() &&
           inner.yMax() <= outer.yMax();
}

// The walk starts at the object itself, so an object counts as its own descendant; a null object
// gives false.
bool isDescendant(const GameObject* o, const GameObject* ancestor) {
    for (const GameObject* p = o; p; p = p->parent()) {
        if (p == ancestor) {
            return true;
        }
    }
    return false;
}

// Looks at the object's own images and not at those of its children. An image that is disabled or
// lets taps through does not stop the player from reaching what lies below it.
bool takesTaps(const GameObject& o) {
    for (const Image* im : o.getComponents<Image>()) {
        if (im->enabled() && im->raycastTarget) {
            return true;
        }
    }
    return false;
}

/// What a player needs of an element: "a button" and the like, "text", or nothing.
std::string neededAs(const GameObject& o) {
    // Controls are looked for before text, so an object that has both is reported as a control.
    // EventTrigger is included for touch controls that are neither buttons nor sliders.
    for (const auto& c : o.components()) {
        const Component* p = c.get();
        if (p->enabled() && (dynamic_cast<const Button*>(p) || dynamic_cast<const Slider*>(p) ||
                             dynamic_cast<const EventTrigger*>(p))) {
            return "control";
        }
    }
    for (const Text* t : o.getComponents<Text>()) {
        // Text that is empty or fully transparent cannot be read, so a banner over it hides
        // nothing. Any alpha above 0 counts, which includes text that is still fading in.
        if (t->enabled() && !t->text.empty() && t->color.a > 0) {
            return "text \"" + t->text + "\"";
        }
    }
    // An empty result marks an object with nothing to press or read, such as a plain picture; a
    // banner may lie over it.
    return {};
}

/// Every needed element that a visible banner covers, as "PATH (what) under the SLOT
/// banner".
std::vector<std::string> coveredElements(Engine& engine) {
    std::vector<std::string> out;
    // The engine must have an AdsSdk system, because the pointer is used without a test.
    AdsSdk& ads = *engine.system<AdsSdk>();
    if (ads.interstitialShowing() || ads.rewardedShowing()) {
        return out;  // a full-screen ad covers everything alike
    }
    // The size comes from the running game, so the banners are placed for the same screen as the
    // elements they are compared with.
    const int w = engine.input().screenWidth();
    const int h = engine.input().screenHeight();
    const Rect screen{0, 0, static_cast<float>(w), static_cast<float>(h)};
    // The list is taken in drawing order: the search below treats a later element as lying on top
    // of an earlier one.
    const std::vector<UiElement> all = engine.ui().elements();
    for (size_t i = 0; i < all.size(); ++i) {
        const UiElement& e = all[i];
        std::string what = neededAs(*e.object);
        // Leaves out what the player does not need, what has no area and what lies wholly off the
        // screen. An element that is partly on the screen is still checked.
        if (what.empty() || e.rect.empty() || !overlaps(e.rect, screen)) {
            continue;
        }
        // Under a dialog that covers it and takes its taps, an element is not in play.
        bool hidden = false;
        // Starts after the element, since what comes earlier lies beneath it, and stops at the
        // first cover found.
        for (size_t j = i + 1; j < all.size() && !hidden; ++j) {
            // Three things make a cover: it is not part of the element itself, it takes taps, and
            // it contains the whole rectangle. Without the first, a button's own picture of the
            // same size would hide the button from the check. An element that shows past the edge
            // of a dialog is still in play.
            hidden = !isDescendant(all[j].object, e.object) && takesTaps(*all[j].object) &&
                     containsRect(all[j].rect, e.rect);
        }
        if (hidden) {
            continue;
        }
        for (const std::string& slot : ads.visibleBanners()) {
            // An element that reaches under two banners is listed twice, once for each slot.
            if (overlaps(e.rect, bannerPlacement(slot, w, h))) {
                out.push_back(pathOf(*e.object) + " (" + what + ") under the " + slot + " banner");
            }
        }
    }
    return out;
}

// Holds no state of its own; it carries the screen size to the test, which therefore runs once for
// each entry of kSizes.
class ScreenLayoutTest : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(ScreenLayoutTest, NothingAPlayerNeedsIsUnderAVisibleBanner) {
    const ScreenSize size = GetParam();
    for (const Screen& screen : kScreens) {
        // Adds the screen's name to every failure raised inside this pass, including those that do
        // not print it themselves.
        SCOPED_TRACE(screen.name);
        // A new folder for each screen makes it a first start again, with the privacy notice and
        // full lives; a shared one would carry over what earlier rows saved. It is declared before
        // the runner and so outlives it.
        test::TempDir dir("fg-layout");
        GameOptions options;
        options.quiet = true;
        options.saveDir = dir.str();
        options.startScene = screen.startScene;
        if (!screen.progressFile.empty()) {
            // The stream is a temporary, closed at the end of this statement, so the bytes are on
            // disk before the runner is created and the game looks for its save.
            std::ofstream(dir.str() + "/progress.db") << screen.progressFile;
        }
        options.screenWidth = size.width;
        options.screenHeight = size.height;
        std::ostringstream log;
        ScenarioRunner runner(options, 1.0f / 60, log);
        Script reach;
        auto err = parseScript(screen.script, reach);
        // A row that does not parse is a mistake in the table and ends the test for this size. A
        // row that parses but does not reach its screen is reported further down, and the loop
        // goes on with the next.
        ASSERT_FALSE(err) << *err;
        runner.runCommands(reach);
        // Counts commands that failed and waits that ran out. Checking for banners after that
        // would judge some other screen, so the row is given up, but its runner is still finished
        // first.
        if (runner.failed() != 0) {
            ADD_FAILURE() << screen.name << " at " << size.width << "x" << size.height
                          << ": the way to the screen failed:\n"
                          << log.str();
            runner.finish();
            continue;
        }

        // Parsed once and replayed for every step of the watch.
        Script oneFrame;
        ASSERT_FALSE(parseScript("frames 1\n", oneFrame));
        // A set, because an element that stays covered is found again on each frame; it is
        // reported once, and the list comes out sorted.
        std::set<std::string> found;
        // The check comes before the frame is played, and the bound is included, so a watch of 10
        // makes 11 checks: one on the screen as the script left it and one after each of 10
        // frames. Frame 11 is played but not looked at.
        for (int f = 0; f <= screen.watchFrames; ++f) {
            for (const std::string& c : coveredElements(runner.game().engine())) {
                found.insert(c);
            }
            runner.runCommands(oneFrame);
        }
        for (const std::string& c : found) {
            // Does not end the loop, so a single run lists all covered elements of all screens.
            ADD_FAILURE() << screen.name << " at " << size.width << "x" << size.height << ": " << c;
        }
        runner.finish();
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayoutTest, ::testing::ValuesIn(kSizes),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) {
                             // GoogleTest allows letters, digits and underscores in these names,
                             // so the sizes are joined with an x: the first run is called
                             // 1280x720.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

// The checker itself: a label placed under a visible banner is named with its slot.
TEST(ScreenLayoutCheckTest, NamesTheElementAndTheSlot) {
    test::TempDir dir("fg-layout");
    GameOptions options;
    options.quiet = true;
    options.saveDir = dir.str();
    std::ostringstream log;
    ScenarioRunner runner(options, 1.0f / 60, log);
    Script s;
    // 40 frames are two thirds of a second, enough for the top-right banner to appear while the
    // privacy notice is still open.
    ASSERT_FALSE(parseScript("frames 40\n", s));
    runner.runCommands(s);
    Engine& engine = runner.game().engine();
    // The rest of the test depends on this banner; without it the moved heading would have nothing
    // to lie under.
    ASSERT_TRUE(runner.services().ads().bannerVisible("topright"));
    // Nothing is covered before the move, so whatever is found afterwards comes from the move.
    EXPECT_TRUE(coveredElements(engine).empty());
    // Move the notice's heading into the top-right corner.
    GameObject* canvas = engine.find("Canvas");
    ASSERT_NE(canvas, nullptr);
    GameObject* h = canvas->findChild("PrivacyNotice/Dialog/Heading");
    ASSERT_NE(h, nullptr);
    auto* rt = h->getComponent<RectTransform>();
    // Anchors, pivot and offset together put the heading's own top-right corner on that of its
    // parent; (1, 1) is right and top, as y grows upwards here.
    rt->anchorMin = rt->anchorMax = {1, 1};
    rt->pivot = {1, 1};
    rt->anchoredPosition = {0, 0};
    // Passing false keeps the layout values just set, so they now refer to the whole canvas and no
    // longer to the dialog. Leaving the dialog also changes the path, which is why the result says
    // Canvas/Heading.
    h->setParent(canvas, false);
    std::vector<std::string> c = coveredElements(engine);
    // An assertion and not an expectation, because the next line reads the first entry, which an
    // empty list does not have. Exactly one entry also shows that nothing else was moved under the
    // banner.
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0], "Canvas/Heading (text \"Privacy Policy\") under the topright banner");
    runner.finish();
}

}  // namespace
