// The scenario grammar: words, strings and escapes, and the up-front check of every command.

#include <gtest/gtest.h>

#include "app/Script.h"

using namespace fg;

namespace {

TEST(ScriptTest, SplitsWordsAndQuotedStrings) {
    struct Case {
        const char* line;
        std::vector<std::string> words;
    };
    for (const Case& c : {
             Case{"frames 10", {"frames", "10"}},
             Case{"  expect   scene\tMainMenu ", {"expect", "scene", "MainMenu"}},
             Case{R"(expect scene "Main Menu")", {"expect", "scene", "Main Menu"}},
             Case{R"(expect text P "say \"hi\"")", {"expect", "text", "P", "say \"hi\""}},
             Case{R"(expect text P "a\\b")", {"expect", "text", "P", "a\\b"}},
             Case{R"(expect text P "")", {"expect", "text", "P", ""}},
         }) {
        std::vector<Word> words;
        ASSERT_FALSE(splitWords(c.line, words)) << c.line;
        ASSERT_EQ(words.size(), c.words.size()) << c.line;
        for (size_t i = 0; i < words.size(); ++i) {
            EXPECT_EQ(words[i].text, c.words[i]) << c.line;
        }
    }
}

TEST(ScriptTest, RejectsBrokenStrings) {
    for (const char* line : {R"(expect text P "open)", R"(expect text P "bad \n escape")",
                             R"(expect text P "a"b)", R"(expect te"xt)"}) {
        std::vector<Word> words;
        EXPECT_TRUE(splitWords(line, words).has_value()) << line;
    }
}

TEST(ScriptTest, AcceptsEveryCommandOfTheGrammar) {
    const char* good = R"(# a comment
frames 10
seconds 3.5
until scene MainMenu within 10
until active @GameManager.failedPanel true
click Canvas/MainPanel/PlayButton
tap 640 360
touch down 10 20
touch move 11 20
touch up 11 20
key escape
hold up
release up
call GuiManagers.GuiButtons "Play"
call AdsManager.ShowInterstitail
set pref int totalCash 1000
set pref string Sound "muted"
set static GuiManagers.lvlNumber 5
set field GameManager.timer 3.5
teleport @TractorControlFLAT 1 2 3
teleport @TractorControlFLAT 1 2 3 90
teleport Player to Parking
teleport TractorRig/Tractor by 0 2 0
teleport TractorRig/Tractor by 0 2 0 90 0 180
wallclock advance -600
lives 2
ads fill off
ads fill on
ads delay 1.5
ads finish
ads close
expect scene "Main Menu"
expect notscene GP1
expect pref int levels0 >= 1
expect pref string Sound == "enabled"
expect haskey newpp
expect nokey newpp
expect static GameManager.gamewin == true
expect field GameManager.onetime != false
expect active @GuiManagers.Guipanels[3] false
expect interactable @GuiManagers.levelsPanel/#4 true
expect text Canvas/Cash "100"
expect distance Player Parking < 3
expect log "HandleAdLoaded"
expect nolog "error"
expect timescale == 1
expect sceneindex == 2
expect lives <= 3
expect played impact
expect notplayed failedsound
expect volume == 0
expect paused false
expect ad topright true
expect speed TractorRig/Tractor < 0.5
expect upright TractorRig/Tractor true
expect tilt TractorRig/Tractor <= 5
expect missing TractorRig/Tractor/Wing
expect present TractorRig/Tractor/Body
dump tree
dump prefs
dump log
screenshot out.png
restart
)";
    Script s;
    auto err = parseScript(good, s);
    EXPECT_FALSE(err) << *err;
    EXPECT_EQ(s.commands.size(), 62u);
}

TEST(ScriptTest, NamesTheLineOfABadCommand) {
    struct Case {
        const char* text;
        const char* needle;
    };
    for (const Case& c : {
             Case{"frames\n", "line 1"},
             Case{"frames 1\nframes x\n", "line 2"},
             Case{"\n\nfly away\n", "line 3: unknown command 'fly'"},
             Case{"expect scene\n", "line 1"},
             Case{"expect pref int k ~ 3\n", "unknown comparison"},
             Case{"expect pref float k == 3\n", "int or string"},
             Case{"expect active P maybe\n", "true or false"},
             Case{"expect weather sunny\n", "unknown condition 'weather'"},
             Case{"expect sceneindex 2\n", "sceneindex OP N"},
             Case{"expect sceneindex == two\n", "a comparison and a number"},
             Case{"until scene A within soon\n", "not a number"},
             Case{"set pref int k ten\n", "not a number"},
             Case{"set colour red\n", "set pref"},
             Case{"teleport P 1 2\n", "teleport"},
             Case{"teleport P by 1 2\n", "teleport PATH by"},
             Case{"teleport P by 1 2 3 90\n", "teleport PATH by"},
             Case{"expect upright P maybe\n", "true or false"},
             Case{"expect speed P fast 3\n", "speed|tilt PATH OP NUMBER"},
             Case{"expect tilt P < steep\n", "speed|tilt PATH OP NUMBER"},
             Case{"expect present\n", "missing|present PATH"},
             Case{"ads fill maybe\n", "ads fill"},
             Case{"call NoDot\n", "CLASS.OPERATION"},
             Case{"dump everything\n", "dump"},
             Case{"expect text P \"open\n", "not closed"},
         }) {
        Script s;
        auto err = parseScript(c.text, s);
        ASSERT_TRUE(err.has_value()) << c.text;
        EXPECT_NE(err->find(c.needle), std::string::npos) << *err;
    }
}

}  // namespace

namespace {

TEST(ScriptTest, CommentsMayHoldAnything) {
    Script s;
    auto err = parseScript("  # a \"quoted\": remark\n# unclosed \" quote\nframes 1\n", s);
    EXPECT_FALSE(err) << *err;
    EXPECT_EQ(s.commands.size(), 1u);
}

}  // namespace
