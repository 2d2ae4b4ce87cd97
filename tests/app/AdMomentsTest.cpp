// Every ad moment of the game, walked screen by screen through the real buttons of a fresh
// start, headless: for each moment the facade calls it makes, in their order, and then every
// banner slot, the interstitial and the rewarded video as a player would see them (each
// checked with the scenario grammar's `expect ad`).
//
// A family is one screen's moments in the order a player meets them; a moment is one row:
// what the player does (scenario lines), the calls that follow, what is on screen after.
// Delayed moments ("after 16 frames") get a row for the frame before and one for the frame.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/ScenarioRunner.h"
#include "services/AdsSdk.h"
#include "services/ProcessServices.h"
#include "support/TempDir.h"

using namespace fg;

namespace {

// One row of a family. Rows run one after another in the same game, so each begins with the scene,
// banners, store and open ads that the row before it left. Moving or removing a row changes what
// the following ones see.
struct Moment {
    // Names the row in the failure messages through SCOPED_TRACE.
    const char* what;
    // Scenario commands, one to a line, each ended by a newline. Expectations may stand among
    // them, and one that fails stops the family at this row.
    std::string steps;
    /// The banner and full-screen calls the steps make, in order ("hide medium, show
    /// bottomleft"); empty for none. Starting with "...," only the last calls are given.
    const char* calls;
    /// The banners on screen afterwards; every other slot is checked hidden.
    const char* shown;
    /// "interstitial" or "rewarded" when one is on screen afterwards.
    const char* showing = "";
};

// One family is one test with a game of its own, so a failure in one screen does not disturb the
// others.
struct Family {
    const char* name;
    /// From a first start to the screen; its banners are checked as the first row.
    std::string reach;
    // Checked with neither full-screen ad on screen, so the way to the screen has to close any
    // interstitial it opens. The calls made on that way are not compared.
    const char* shownOnArrival;
    // Must be in playing order, since the rows share one running game.
    std::vector<Moment> moments;
};

// --- ways in ---------------------------------------------------------------------------------

// A first start: the privacy notice accepted, its interstitial closed, the main menu.
const std::string kToMainMenu =
    "frames 40\n"
    "click Canvas/PrivacyNotice/Dialog/AcceptButton\n"
    "until scene MainMenu within 6\n"
    "ads close\n"
    "frames 30\n";
// A list of slot names separated by spaces. The order of the words does not matter, because each
// slot is looked up in the list.
const char* kMainPanel = "topright medium";
// What the player sees while choosing in the garage or the level grid. The difference from the
// main panel is one swap, medium for bottomleft, which is why most menu rows are made of a show
// and a hide of these two.
const char* kChoosing = "topright bottomleft";
// The banners of play in a farm level, and of its pause, complete and failed panels.
const char* kPlay = "topcentre";
const char* kPanel = "topright medium";
// Names each of the seven slots once, so the result does not depend on what was on screen before.
// The text is compared exactly, so the order counts as well.
const char* kPanelCalls =
    "show topright, show medium, hide bottomcentre, hide bottomleft, hide bottomright, "
    "hide topcentre, hide topleft";
// Also covers all seven slots. It is expected both when a level starts and when the pause panel is
// left, and each time only the top centre banner remains.
const char* kPlayCalls =
    "hide bottomleft, hide bottomright, hide topleft, hide topright, hide bottomcentre, "
    "show topcentre, hide medium";

// A level started from the grid, its interstitial closed, on level 2 (no phone call).
const std::string kIntoLevel2 =
    "click Canvas/MainPanel/ModeButton\nframes 3\n"
    "click Canvas/ModePanel/MountainButton\nframes 3\n"
    "set pref int levels0 1\nframes 1\n"
    "click @GuiManagers.levelsPanel/#1\n"
    "until ad interstitial true within 2\nads close\n"
    "until scene GP1 within 3\nframes 2\n";

// The banners of a task level's play (three seconds in), and of its pause, complete and
// failed panels.
const char* kTaskPlay = "bottomcentre";
// The panels of a task level show four banners where those of a farm level show two, so the two
// kinds need lists of their own.
const char* kTaskPanel = "topleft topright bottomright medium";
// Six calls, with none for topcentre. That slot has to be hidden already when the task scene
// starts, and the check of the screen after the row confirms it.
const char* kTaskStartCalls =
    "hide medium, hide bottomcentre, show bottomright, show topleft, show topright, show "
    "bottomleft";
// Leaves out medium, which the calls at the start of the scene have already hidden. These come
// three seconds later, as a second step.
const char* kTaskPlayCalls =
    "hide bottomleft, hide bottomright, hide topleft, hide topright, hide topcentre, show "
    "bottomcentre";
// Again without topcentre, which play has hidden before a panel can open.
const char* kTaskPanelCalls =
    "hide bottomcentre, show medium, show topleft, show topright, hide bottomleft, show "
    "bottomright";
// The calls of play with "hide medium" added before the last one. The panel has shown the medium
// rectangle, so leaving it out here would keep it on screen during play.
const char* kTaskResumeCalls =
    "hide bottomleft, hide bottomright, hide topleft, hide topright, hide topcentre, hide "
    "medium, show bottomcentre";

// The task menu through the main panel's FARM TASKS, its grid open (hay delivery, task
// level 5, open once "levels" is 4).
const std::string kToTaskGrid =
    "set pref int levels 4\n"
    "click Canvas/MainPanel/TaskLevelsButton\n"
    "until scene \"Main Menu\" within 2\nframes 2\n"
    "click Canvas/MainPanel/Column/PlayButton\nframes 2\n";

// The strings joined into these rows must be defined above, because objects at namespace scope are
// initialised in the order they are written. Delays are pinned from both sides. For a pause the
// rows run 15 frames with no calls, 1 frame that brings the panel's banners, 9 quiet frames and 1
// that brings the interstitial: 15 + 1 + 9 + 1 = 26. The two frames right after the click come
// before this count. When a step in a row is changed, the frame numbers of the rows after it have
// to be worked out again.
const std::vector<Family> kFamilies = {
    {"StartUp",
     "frames 2\n",
     "",
     {
         {"0.4 s in: nothing shows yet", "seconds 0.4\n", "", ""},
         {"half a second in: only the top-right banner", "seconds 0.2\n",
          "show topright, hide bottomcentre, hide bottomleft, hide bottomright, hide topcentre, "
          "hide medium, hide topleft",
          "topright"},
         {"privacy notice accepted: the interstitial, then the medium rectangle",
          "click Canvas/PrivacyNotice/Dialog/AcceptButton\nframes 2\n",
          "show interstitial, show medium", "topright medium", "interstitial"},
         {"splash to the main menu: no calls of its own",
          "ads close\nuntil scene MainMenu within 5\nframes 2\n", "", kMainPanel},
     }},
    {"MainMenu",
     kToMainMenu,
     kMainPanel,
     {
         {"Play", "click Canvas/MainPanel/PlayButton\nframes 2\n", "hide medium, show bottomleft",
          kChoosing},
         {"Back from the garage", "click Canvas/GaragePanel/BackButton\nframes 2\n",
          "show medium, hide bottomleft", kMainPanel},
         {"the exit dialog and back: no calls",
          "click Canvas/MainPanel/ExitButton\nframes 2\nclick Canvas/ExitDialog/Dialog/NoButton\n"
          "frames 2\n",
          "", kMainPanel},
         {"BackFromSelection, from the garage",
          "click Canvas/MainPanel/PlayButton\nframes 2\n"
          "call GuiManagers.GuiButtons \"BackFromSelection\"\nframes 1\n",
          "hide medium, show bottomleft, show medium, hide bottomleft", kMainPanel},
         {"Mode (the mode panel's own swap comes first)",
          "click Canvas/MainPanel/ModeButton\nframes 2\n",
          "show medium, hide bottomleft, hide medium, show bottomleft", kChoosing},
         {"a mode, then BackFromLevels",
          "click Canvas/ModePanel/CityButton\nframes 2\n"
          "click Canvas/LevelPanel/BackButton\nframes 2\n",
          "hide medium, show bottomleft, hide topleft, show medium, hide bottomleft, show "
          "medium, hide bottomleft",
          kMainPanel},
         {"a level chosen with a life",
          "click Canvas/ModePanel/MountainButton\nframes 2\n"
          "click @GuiManagers.levelsPanel/#0\nframes 2\n",
          "hide medium, show bottomleft, hide topleft, show medium, hide bottomleft", kMainPanel},
         {"20 frames after the level button", "frames 20\n", "", kMainPanel},
         {"21 frames after: the interstitial", "frames 1\n", "show interstitial", kMainPanel,
          "interstitial"},
     }},
    {"Garage",
     kToMainMenu + "click Canvas/MainPanel/PlayButton\nframes 2\n",
     kChoosing,
     {
         {"the free-cash button: the video, for cash",
          "click Canvas/GaragePanel/FreeCashButton\nframes 2\nexpect pref int freecash == 10\n",
          "show rewarded", kChoosing, "rewarded"},
         {"the video watched: 100 cash, banners as they were",
          "ads finish\nframes 2\nexpect pref int totalCash == 100\nexpect pref int freecash == "
          "0\n",
          "", kChoosing},
         {"back from a won level with Next: the level grid's banners",
          "click Canvas/GaragePanel/BackButton\nframes 2\n" + kIntoLevel2 +
              "teleport TractorRig/Tractor to Environments/Layout2/ParkingZone\n"
              "until active Canvas/CompletePanel true within 14\n"
              "until ad interstitial true within 2\nads close\n"
              "click Canvas/CompletePanel/NextButton\nuntil scene MainMenu within 3\nframes 1\n"
              "expect active @GuiManagers.Guipanels[1] true\n",
          // The way there makes calls of its own; the last ones are the garage's start.
          "..., show topright, show bottomleft, hide bottomcentre, hide bottomright, hide "
          "topcentre, hide medium, hide topleft",
          "topright bottomleft"},
     }},
    {"ModeSelection",
     kToMainMenu + "click Canvas/MainPanel/PlayButton\nframes 2\n"
                   "click Canvas/GaragePanel/SelectButtons/SelectButton0\nframes 2\n",
     kChoosing,
     {
         {"lvlselected", "seconds 0.15\n",
          "show medium, hide bottomleft, show medium, hide bottomleft", kMainPanel},
         {"back from the mode selection", "click Canvas/ModePanel/BackButton\nframes 2\n",
          "hide medium, show bottomleft", kChoosing},
         {"the mountain, over a top-left banner another screen left",
          "click Canvas/GaragePanel/SelectButtons/SelectButton0\nseconds 0.15\n"
          "call AdsManager.showBannerTopLeft\n"
          "click Canvas/ModePanel/MountainButton\nframes 2\n",
          "show medium, hide bottomleft, show medium, hide bottomleft, show topleft, hide medium, "
          "show bottomleft, hide topleft",
          kChoosing},
         {"back to the modes: the panel swaps the banners as it opens",
          "click Canvas/LevelPanel/BackButton\nframes 2\n",
          "show medium, hide bottomleft, show medium, hide bottomleft", kMainPanel},
         {"the city", "click Canvas/ModePanel/CityButton\nframes 2\n",
          "hide medium, show bottomleft, hide topleft", kChoosing},
         {"the desert",
          "click Canvas/LevelPanel/BackButton\nframes 2\nclick Canvas/ModePanel/DesertButton\n"
          "frames 2\n",
          "show medium, hide bottomleft, show medium, hide bottomleft, hide medium, show "
          "bottomleft, hide topleft",
          kChoosing},
         {"the snow",
          "click Canvas/LevelPanel/BackButton\nframes 2\nclick Canvas/ModePanel/SnowButton\n"
          "frames 2\n",
          "show medium, hide bottomleft, show medium, hide bottomleft, hide medium, show "
          "bottomleft, hide topleft",
          kChoosing},
     }},
    {"FarmLevel",
     kToMainMenu + kIntoLevel2,
     kPlay,
     {
         {"pause: 15 frames on, the banners of play still",
          "click Canvas/PauseButton\nframes 2\nframes 15\n", "", kPlay},
         {"16 frames after the pause", "frames 1\n", kPanelCalls, kPanel},
         {"25 frames after the pause", "frames 9\n", "", kPanel},
         {"26 frames after: the interstitial", "frames 1\n", "show interstitial", kPanel,
          "interstitial"},
         {"resume", "ads close\nclick Canvas/PausePanel/ResumeButton\nframes 2\n", kPlayCalls,
          kPlay},
         {"the level failed: 15 frames after its panel",
          "set field GameManager._targetTimeCount 1\n"
          "until active Canvas/FailedPanel true within 6\nframes 15\n",
          "", kPlay},
         {"16 frames after the failed panel", "frames 1\n", kPanelCalls, kPanel},
         {"26 frames after: the interstitial", "frames 10\n", "show interstitial", kPanel,
          "interstitial"},
         {"the skip button: the video, to skip the level",
          "ads close\nclick Canvas/FailedPanel/SkipButton\nframes 2\n"
          "expect pref int freecash == 20\n",
          "show rewarded", kPanel, "rewarded"},
         {"the restarted level (a life spent) starts like any",
          "ads close\nlives 3\nclick Canvas/FailedPanel/RestartButton\n"
          "until scene GP1 within 2\nframes 3\n",
          kPlayCalls, kPlay},
         {"the level complete: 15 frames after its panel",
          "teleport TractorRig/Tractor to Environments/Layout2/ParkingZone\n"
          "until active Canvas/CompletePanel true within 14\nframes 15\n",
          "", kPlay},
         {"16 frames after the complete panel", "frames 1\n", kPanelCalls, kPanel},
         {"26 frames after: the interstitial", "frames 10\n", "show interstitial", kPanel,
          "interstitial"},
     }},
    {"TaskLevel",
     kToMainMenu + kToTaskGrid,
     kMainPanel,
     {
         {"the task menu and a task chosen: no calls of their own",
          "click Canvas/SelectionsDialogue/Grid/Level5\nframes 2\n", "", kMainPanel},
         {"the task scene starts: the four corners", "until scene \"Level 3\" within 3\nframes 1\n",
          kTaskStartCalls, "topleft topright bottomleft bottomright"},
         {"2.9 s in: the four corners still", "seconds 2.8\n", "",
          "topleft topright bottomleft bottomright"},
         {"3 s in: only the bottom centre", "seconds 0.2\n", kTaskPlayCalls, kTaskPlay},
         {"pause: 15 frames on, the banners of play still",
          "click Canvas/PauseButton\nframes 2\nframes 15\nexpect timescale == 0\n", "", kTaskPlay},
         {"16 frames after the pause", "frames 1\n", kTaskPanelCalls, kTaskPanel},
         {"25 frames after the pause", "frames 9\n", "", kTaskPanel},
         {"26 frames after: the interstitial", "frames 1\n", "show interstitial", kTaskPanel,
          "interstitial"},
         {"resume", "ads close\nclick Canvas/PausePanel/Box/ResumeButton\nframes 2\n",
          kTaskResumeCalls, kTaskPlay},
         {"the time runs out: 15 frames after the failed panel",
          "set field gameScript.totalTime 0.1\n"
          "until active Canvas/FailedPanel true within 4\nframes 15\n",
          "", kTaskPlay},
         {"16 frames after the failed panel", "frames 1\n", kTaskPanelCalls, kTaskPanel},
         {"26 frames after: the interstitial", "frames 10\n", "show interstitial", kTaskPanel,
          "interstitial"},
         {"the skip button: the video, to skip the task",
          "ads close\nclick Canvas/FailedPanel/Box/SkipButton\nframes 2\n"
          "expect pref int freecash == 20\n",
          "show rewarded", kTaskPanel, "rewarded"},
         {"the video closed early, the task restarted with a life: it starts like any",
          "ads close\nframes 2\nexpect pref int freecash == 20\nlives 3\n"
          "click Canvas/FailedPanel/Box/RestartButton\n"
          "until field gameScript.totalTime > 249 within 2\nexpect scene \"Level 3\"\n",
          kTaskStartCalls, "topleft topright bottomleft bottomright"},
         {"3 s into the restarted task", "seconds 3.1\n", kTaskPlayCalls, kTaskPlay},
         {"the hay delivered: 15 frames after the complete panel",
          "teleport TractorRig/Tractor to #CheckPoint\n"
          "until active Canvas/CompletePanel true within 4\nframes 15\n",
          "", kTaskPlay},
         {"16 frames after the complete panel", "frames 1\n", kTaskPanelCalls, kTaskPanel},
         {"26 frames after: the interstitial", "frames 10\n", "show interstitial", kTaskPanel,
          "interstitial"},
         {"next: the farm menu's garage as after any won level",
          "ads close\nclick Canvas/CompletePanel/Box/NextButton\n"
          "until scene MainMenu within 3\nframes 1\n"
          "expect active @GuiManagers.Guipanels[1] true\n",
          "show topright, show bottomleft, hide bottomcentre, hide bottomright, hide topcentre, "
          "hide medium, hide topleft",
          "topright bottomleft"},
     }},
    {"RaceMenu",
     kToMainMenu,
     kMainPanel,
     {
         {"the race menu opens on its main panel",
          "click Canvas/MainPanel/RaceButton\nuntil scene GameLiveMenu within 3\nframes 1\n",
          "show topleft, show topright, show medium, hide bottomcentre, hide bottomright, show "
          "bottomleft, hide topcentre",
          "topleft topright bottomleft medium"},
         {"play", "click @GameMenu.MenuPenal/PlayButton\nframes 2\n",
          "hide medium, show bottomright, show bottomleft",
          "topleft topright bottomleft bottomright"},
         {"the back button", "click @GameMenu.CycleSelection/BackButton\nframes 2\n",
          "show medium, hide bottomright", "topleft topright bottomleft medium"},
         {"the back key", "key escape\nframes 2\n", "show medium, hide bottomright",
          "topleft topright bottomleft medium"},
         {"the back key again, from the exit dialog", "key escape\nframes 2\n",
          "show medium, hide bottomright", "topleft topright bottomleft medium"},
         {"a race chosen",
          "click @GameMenu.MenuPenal/PlayButton\nframes 2\n"
          "click @GameMenu.CycleSelection/CycleBlue\nframes 2\n"
          "click @GameMenu.LevelSelection/Grid/Level1\nframes 2\n",
          "hide medium, show bottomright, show bottomleft, show medium, hide bottomright",
          "topleft topright bottomleft medium"},
         {"1.5 s later: the medium rectangle goes, the interstitial comes", "seconds 1.5\n",
          "hide medium, show interstitial", "topleft topright bottomleft", "interstitial"},
         {"the race menu opened by a win",
          "ads close\nuntil scene GamePlay within 4\nframes 2\nset pref int completNext 10\n"
          "call GamePlay.Next\nuntil scene GameLiveMenu within 2\nframes 1\n"
          "expect active @GameMenu.LevelSelection true\n",
          "..., show topleft, show topright, hide medium, hide bottomcentre, show bottomright, "
          "show bottomleft, hide topcentre",
          "topleft topright bottomleft bottomright"},
     }},
    {"LivesPanel",
     kToMainMenu,
     kMainPanel,
     {
         {"the lives panel from the main panel: no calls",
          "click Canvas/MainPanel/LivesButton\nframes 2\n"
          "click Canvas/Lives/LivesPanel/Card/UseLifeButton\nframes 2\nexpect lives == 2\n",
          "", kMainPanel},
         {"the free life's video",
          "click Canvas/Lives/LivesPanel/Card/VideoButton\nframes 2\n"
          "expect pref int freecash == 30\n",
          "show rewarded", kMainPanel, "rewarded"},
         {"the video watched: a life, banners as they were",
          "ads finish\nframes 2\nexpect lives == 3\nexpect pref int freecash == 0\n", "",
          kMainPanel},
         {"the lives used up: the notice, no calls",
          "click Canvas/Lives/LivesPanel/Card/UseLifeButton\nframes 2\n"
          "click Canvas/Lives/LivesPanel/Card/UseLifeButton\nframes 2\n"
          "click Canvas/Lives/LivesPanel/Card/UseLifeButton\nframes 2\n"
          "expect active Canvas/Lives/LivesPanel/Card/NoLivesNotice true\nseconds 1\n",
          "", kMainPanel},
         {"the notice's video",
          "click Canvas/Lives/LivesPanel/Card/NoLivesNotice/VideoButton\nframes 2\n"
          "expect pref int freecash == 30\n",
          "show rewarded", kMainPanel, "rewarded"},
         {"closed early: nothing paid, the life still owed",
          "ads close\nframes 2\nexpect lives == 0\nexpect pref int freecash == 30\n", "",
          kMainPanel},
         {"closed: no calls", "click Canvas/Lives/LivesPanel/Card/CloseButton\nframes 2\n", "",
          kMainPanel},
         {"from the level grid's no-lives notice: only the calls of the way there",
          "click Canvas/MainPanel/ModeButton\nframes 2\n"
          "click Canvas/ModePanel/SnowButton\nframes 2\n"
          "click @GuiManagers.levelsPanel/#0\nframes 2\n"
          "click Canvas/NoLivesNotice/Dialog/GetLivesButton\nframes 2\n"
          "expect active Canvas/Lives/LivesPanel true\n",
          "show medium, hide bottomleft, hide medium, show bottomleft, hide medium, show "
          "bottomleft, hide topleft",
          kChoosing},
         {"the notice is up again: its video, watched",
          "seconds 1\nclick Canvas/Lives/LivesPanel/Card/NoLivesNotice/VideoButton\n"
          "frames 2\nads finish\nframes 2\nexpect lives == 1\nexpect pref int freecash == 0\n",
          "show rewarded", kChoosing},
     }},
};

/// The banner and full-screen calls in `journal` from entry `from` on, as "show medium,
/// hide bottomleft".
std::string callsSince(const std::vector<std::string>& journal, size_t from) {
    std::string out;
    // The journal is only appended to, so its size before some steps is the index of the first
    // entry those steps add. With nothing added the loop does not run and the result is empty.
    for (size_t i = from; i < journal.size(); ++i) {
        const std::string& e = journal[i];
        // Entries for creating and loading ads are dropped, since their timing depends on the
        // loads and not on the moment. Full-screen shows are kept, so their place among the banner
        // calls is checked too.
        if (!e.starts_with("show ") && !e.starts_with("hide ")) {
            continue;
        }
        // The separator goes before each entry except the first, so there is none at the end. The
        // entries "load interstitial", "show interstitial", "show medium" become "show
        // interstitial, show medium", the form used in the table.
        out += (out.empty() ? "" : ", ") + e;
    }
    return out;
}

// Compares whole words, so a name that is only part of another does not match. In "topright
// medium" the name medium is found as the second word, and an empty list contains nothing, which
// makes "" mean that each slot must be hidden.
bool listed(const std::string& list, const std::string& name) {
    std::istringstream in(list);
    std::string w;
    while (in >> w) {
        if (w == name) {
            return true;
        }
    }
    return false;
}

// Takes a family as its parameter, and its two helpers split the work: play() moves the game on,
// and checkScreen() looks at it without moving it on purpose.
class AdMomentsTest : public ::testing::TestWithParam<Family> {
protected:
    /// Runs `steps`; false (with the runner's last lines) when a step could not be done.
    bool play(ScenarioRunner& runner, const std::string& steps, std::ostringstream& log) {
        Script script;
        auto err = parseScript(steps, script);
        // The message is read from err only when the check fails, because GoogleTest evaluates
        // what is streamed after the macro only then. On success there is nothing in err to read.
        EXPECT_FALSE(err) << *err;
        // The runner's failure count runs on over the whole family, so only a change during these
        // steps means that they failed. Failures from earlier rows or checks do not count again.
        const int failedBefore = runner.failed();
        // Marks where the output of these steps begins, so that a failure message shows their
        // lines and not the log of the whole walk.
        const size_t logBefore = log.str().size();
        runner.runCommands(script);
        if (runner.failed() != failedBefore) {
            // Records the failure here without leaving the function. Returning false then makes
            // the caller's ASSERT_TRUE end the family, since the later rows would start from a
            // state that was never reached.
            ADD_FAILURE() << "the way to the moment failed:\n" << log.str().substr(logBefore);
            return false;
        }
        return true;
    }
    /// Every banner slot, the interstitial and the rewarded video against what a player
    /// should see.
    void checkScreen(ScenarioRunner& runner, const char* shown, const char* showing) {
        // Goes through all slots and not just the listed ones, so a banner that should have gone
        // is caught as well as one that is missing.
        for (const std::string& slot : AdsSdk::bannerSlots()) {
            const char* want = listed(shown, slot) ? "true" : "false";
            // Builds a line such as "expect ad medium true". EXPECT and not ASSERT, so one run
            // reports each slot that is wrong.
            EXPECT_TRUE(runner.check("expect ad " + slot + " " + want)) << slot << " " << want;
        }
        for (const char* full : {"interstitial", "rewarded"}) {
            // Making a std::string compares the text and not the two pointers. With an empty
            // `showing` both ads are expected to be off, and otherwise one is on and the other
            // must be off.
            const char* want = std::string(showing) == full ? "true" : "false";
            EXPECT_TRUE(runner.check(std::string("expect ad ") + full + " " + want))
                << full << " " << want;
        }
    }
};

TEST_P(AdMomentsTest, EveryMomentMakesItsCallsAndLeavesItsBanners) {
    const Family& family = GetParam();
    // Each family saves into a new directory, so it is a real first start with the privacy notice
    // still to be accepted. Shared saves would carry lives, cash and passed levels from one family
    // to the next.
    test::TempDir dir("fg-ad-moments");
    GameOptions options;
    options.quiet = true;
    options.saveDir = dir.str();
    // Declared before the runner, which writes to it, and so destroyed after it. The same holds
    // for the directory above.
    std::ostringstream log;
    // Sixty frames a second, the step that the table's numbers are based on: "seconds 0.2" is
    // about 12 frames.
    ScenarioRunner runner(options, 1.0f / 60, log);
    // Refers to the SDK of this runner, so it is valid only as long as the runner is. The journal
    // is read straight from it, while what is on screen is asked through scenario checks.
    const AdsSdk& sdk = runner.services().ads();
    {
        // The braces end this trace before the rows begin, so their failures carry only their own
        // name.
        SCOPED_TRACE("on arrival");
        ASSERT_TRUE(play(runner, family.reach, log));
        checkScreen(runner, family.shownOnArrival, "");
    }
    for (const Moment& m : family.moments) {
        SCOPED_TRACE(m.what);
        // Taken anew for each row, so a row answers for the calls of its own steps and not for
        // those made on arrival or in earlier rows.
        const size_t from = sdk.journal().size();
        ASSERT_TRUE(play(runner, m.steps, log));
        const std::string calls = callsSince(sdk.journal(), from);
        const std::string want = m.calls;
        // The marker is five characters long, and substr(5) removes it together with its space.
        // "..., show topright, hide medium" therefore asks that the calls end in "show topright,
        // hide medium" and lets anything come before. It suits rows whose way passes through
        // several screens with calls of their own.
        if (want.starts_with("..., ")) {
            EXPECT_TRUE(calls.ends_with(want.substr(5))) << calls << "\ndoes not end with\n"
                                                         << want.substr(5);
        } else {
            // Exact equality, so a missing, additional, repeated or reordered call fails. An empty
            // text means that the steps must make no such call at all.
            EXPECT_EQ(calls, want);
        }
        // The calls alone do not prove what is visible, since a show may be waiting for its load.
        // The screen is therefore checked after each row, even one without calls.
        checkScreen(runner, m.shown, m.showing);
    }
    runner.finish();
}

// Each family becomes a test of its own, which can be picked by name and run alone because it
// starts from a new game.
INSTANTIATE_TEST_SUITE_P(Screens, AdMomentsTest, ::testing::ValuesIn(kFamilies),
                         [](const ::testing::TestParamInfo<Family>& info) {
                             // The family's name becomes part of the test's name, so it must be
                             // unique in the table and consist of letters, digits and underscores.
                             return std::string(info.param.name);
                         });

}  // namespace
