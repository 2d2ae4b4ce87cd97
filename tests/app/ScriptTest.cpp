// The scenario grammar: words, strings and escapes, and the up-front check of every command.

#include <gtest/gtest.h>

#include "app/Script.h"

using namespace fg;

namespace {

// Feeds scenario text to splitWords and parseScript and checks what comes back: an optional error
// message and, through an output argument, the words or the recorded commands. Nothing here
// executes a command; the tests stop at the parsed Script. The first tests cover splitting a line
// into words, the middle ones what each command accepts or refuses and how an error names its
// line, and the later ones the command table and the expansion of for tables into plain commands.
// An empty error means success throughout, so a test looks at the output after ruling an error
// out, and reads the message after making sure there is one.
TEST(ScriptTest, SplitsWordsAndQuotedStrings) {
    // The lines are raw strings where backslashes matter, so splitWords sees them as a script
    // author types them: two backslashes between a and b come out as one. The expected words are
    // ordinary literals and need their own C++ escaping.
    struct Case {
        const char* line;
        std::vector<std::string> words;
    };
    // Runs of spaces and tabs count as one separator, and blanks at either end yield no word.
    // Quotes keep a space inside a word, and an empty pair of quotes still counts: the last case
    // must give four words, the fourth empty.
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
        // The sizes must agree before the loop below, which indexes the expected words by the
        // position of the actual ones. ASSERT leaves the test here, so a longer result cannot read
        // past the end of c.words.
        ASSERT_EQ(words.size(), c.words.size()) << c.line;
        for (size_t i = 0; i < words.size(); ++i) {
            EXPECT_EQ(words[i].text, c.words[i]) << c.line;
        }
    }
}

// Four ways to misuse a quote: never closing it, escaping something other than a quote or
// backslash, going on with text right after the closing quote, and opening one in the middle of a
// bare word. In the raw string the \n is a backslash and the letter n, not a line break.
TEST(ScriptTest, RejectsBrokenStrings) {
    for (const char* line : {R"(expect text P "open)", R"(expect text P "bad \n escape")",
                             R"(expect text P "a"b)", R"(expect te"xt)"}) {
        std::vector<Word> words;
        EXPECT_TRUE(splitWords(line, words).has_value()) << line;
    }
}

// One script holds the forms of the grammar side by side, optional parts included, such as
// teleport with and without a yaw or touch with and without a finger number. A new command or form
// belongs in this text, and the count at the end must grow with it.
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
key enter
hold pad:a
release pad:start
axis pad:leftx -0.5
axis pad:righttrigger 1
call GuiManagers.GuiButtons "Play"
call AdsManager.ShowInterstitail
set pref int totalCash 1000
set pref string Sound "muted"
set static GuiManagers.lvlNumber 5
set field GameManager.timer 3.5
set active Canvas/LivesPanel true
set active @GuiManagers.checklife false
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
expect focus Canvas/MainPanel/PlayButton
until focus none
expect present Canvas/Splash
expect missing Canvas/Nothing
until present @GameManager.failedPanel within 5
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
dt 0.0166883
wallclock at 1767225600.25
screen 1600 720
touch down 10 20 1
touch move 12 20 1
touch up 12 20 1
expect hash == 0123456789abcdef
until hash != 0 within 1
dump hash
)";
    Script s;
    auto err = parseScript(good, s);
    // The message is streamed only when the expectation fails, and it fails exactly when err holds
    // a value, so dereferencing it here never touches an empty optional.
    EXPECT_FALSE(err) << *err;
    // The opening remark line yields no command, so the count is that of the lines after it. It
    // catches a line that is silently dropped or split in two, which the missing error alone would
    // not show.
    EXPECT_EQ(s.commands.size(), 83u);
}

// Each needle is a fragment of the message, so the rest of the wording may change freely. Some
// needles pin the line number, others the usage text or the offending word.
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
             Case{"expect sceneindex == two\n", "'two' is not a number"},
             Case{"until scene A within soon\n", "not a number"},
             Case{"set pref int k ten\n", "not a number"},
             Case{"set colour red\n", "set pref"},
             Case{"set active P maybe\n", "true or false"},
             Case{"set active P\n", "set active PATH true|false"},
             Case{"teleport P 1 2\n", "teleport"},
             Case{"teleport P by 1 2\n", "teleport PATH by"},
             Case{"teleport P by 1 2 3 90\n", "teleport PATH by"},
             Case{"expect upright P maybe\n", "true or false"},
             Case{"expect speed P fast 3\n", "unknown comparison 'fast'"},
             Case{"expect tilt P < steep\n", "'steep' is not a number"},
             Case{"expect missing\n", "expected: missing PATH"},
             Case{"ads fill maybe\n", "ads fill"},
             Case{"call NoDot\n", "CLASS.OPERATION"},
             Case{"dump everything\n", "dump"},
             Case{"expect text P \"open\n", "not closed"},
             Case{"axis pad:leftx\n", "axis NAME V"},
             Case{"axis pad:wheel 1\n", "unknown axis 'pad:wheel'"},
             Case{"axis pad:lefty far\n", "not a number"},
             Case{"axis pad:leftx -1.5\n", "from -1 to 1"},
             Case{"axis pad:lefttrigger -0.2\n", "from 0 to 1"},
             Case{"expect focus\n", "expected: focus none | focus PATH"},
             Case{"expect present\n", "expected: present PATH"},
             Case{"expect missing A B\n", "expected: missing PATH"},
             Case{"expect\n", "a condition is missing"},
             Case{"until within 3\n", "a condition is missing"},
             Case{"touch sideways 1 2\n", "after 'touch' comes down, move or up, not 'sideways'"},
             Case{"teleport P 1 2 x\n", "'x' is not a number"},
             Case{"teleport P 1\n",
                  "teleport PATH X Y Z [YAW] | teleport PATH to PATH2 | teleport PATH by"},
             Case{"expect distance A B ~ 3\n", "unknown comparison '~'"},
             Case{"restart now\n", "expected: restart"},
             Case{"call A.B 1 2 \"three\"\nexpect \"scene\" X\n", "line 2: unknown condition"},
             Case{"dt\n", "expected: dt S"},
             Case{"dt fast\n", "'fast' is not a number"},
             Case{"wallclock at noon\n", "'noon' is not a number"},
             Case{"wallclock\n", "after 'wallclock' comes advance or at"},
             Case{"screen 1600\n", "expected: screen WIDTH HEIGHT"},
             Case{"touch down 1 2 thumb\n", "'thumb' is not a number"},
             Case{"expect hash < 12\n", "expected == or !=, not '<'"},
             Case{"expect hash == \n", "expected: hash ==|!= HEX"},
             Case{"dump hash now\n", "expected: dump hash"},
             Case{"dt 2000000\n", "frame time in seconds from 0 to"},
             Case{"wallclock at -5\n", "time in seconds since 1970"},
             Case{"screen 100 100\n", "screen width in pixels from 320 to 7680"},
             Case{"screen 1600.5 720\n", "screen width in pixels"},
             Case{"screen 1600 5000\n", "screen height in pixels from 240 to 4320"},
             Case{"touch down 1 1 1000\n", "finger from 0 to 999"},
             Case{"touch up 1 1 0.5\n", "finger"},
         }) {
        Script s;
        auto err = parseScript(c.text, s);
        // Has to be an ASSERT, because the next line dereferences err. A case that is wrongly
        // accepted therefore ends the test, and the cases after it are not tried.
        ASSERT_TRUE(err.has_value()) << c.text;
        EXPECT_NE(err->find(c.needle), std::string::npos) << *err;
    }
}

// Every number the runner reads is checked when the script is parsed: a number that would
// run for ever, run once instead of a thousand times, go backwards or never finish stops
// the script before its first frame, naming the line and the word.
TEST(ScriptTest, BadNumbersAreParseErrorsNamingTheLine) {
    // The offending number must be the last word of each line, because the loop below cuts it out
    // from there. Whole-number places refuse exponents, fractions and hex even when the value
    // would fit, as with 1e3 or 7.0. Limits are probed one step outside: 2147483648 is one more
    // than a 32-bit int holds, and 1e39 fits a double but exceeds the largest float, about 3.4e38.
    const char* bad[] = {
        "frames -2147483649",
        "frames 1e3",
        "frames 99999999999999999999",
        "frames -1",
        "frames 100000001",
        "frames 1.5",
        "frames 0x10",
        "frames +",
        "seconds nan",
        "seconds -1",
        "seconds 1e7",
        "until scene A within inf",
        "until scene A within -2",
        "wallclock advance 1e30",
        "wallclock advance nan",
        "ads delay nan",
        "ads delay infinity",
        "ads delay -1",
        "set pref int k -2147483649",
        "set pref int k 2147483648",
        "set pref int k 1e3",
        "set pref int k 7.0",
        "lives 2147483648",
        "lives 1.5",
        "tap 3 nan",
        "touch down 1 inf",
        "teleport P 1 2 1e9",
        "teleport P 1 2 3 NaN",
        "expect pref int k == 1e3",
        "expect lives == 2.5",
        "expect timescale == nan",
        "expect distance A B < inf",
        "until pref int k >= 99999999999",
        "set field GameManager.timer nan",
        "set static GuiManagers.lvlNumber 0x10",
        "call AdsManager.show inf",
        "expect field GameManager.timer == 1e999",
        "set field GameManager.timer 1e39",
        "expect sceneindex == 1e3",
        "expect speed Player < nan",
        "expect tilt Player <= 1e7",
        "teleport Player by 1 2 inf",
    };
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        const std::string text = std::string("frames 1\n") + line + "\nframes 1\n";
        Script s;
        auto err = parseScript(text, s);
        ASSERT_TRUE(err.has_value()) << "accepted";
        // Searching backwards from position 0 can match only at the very start, so this demands
        // that the message begins with the line number rather than merely containing it.
        EXPECT_EQ(err->rfind("line 2: ", 0), 0u) << *err;
        // Takes everything after the last space: for "seconds nan" the space is at index 7, so the
        // number is "nan". The message must then quote it exactly as typed, not as a converted
        // value.
        const std::string number = std::string(line).substr(std::string(line).rfind(' ') + 1);
        EXPECT_NE(err->find("'" + number + "'"), std::string::npos) << *err;
    }
}

// The counterpart of the refusals above: values exactly on a limit pass, such as 100000000 frames
// or the smallest and largest 32-bit int. Where a field may hold text, "nan" in quotes and the
// bare word nano are taken as words, not as broken numbers. The lines carry no newline, so a last
// line without one must parse as well.
TEST(ScriptTest, NumbersAtTheEndsOfTheirRangesAndWordsThatAreNoNumbersParse) {
    const char* good[] = {
        "frames 0",
        "frames 100000000",
        "frames +3",
        "seconds .5",
        "seconds 1e3",
        "until scene A within 0",
        "wallclock advance -600",
        "wallclock advance 1.5e3",
        "ads delay 0",
        "set pref int k -2147483648",
        "set pref int k 2147483647",
        "lives -3",
        "tap -0.5 720",
        "set field GameManager.timer 1e3",
        "set field GameManager.name \"nan\"",
        "set field GameManager.name nano",
        "call GuiManagers.GuiButtons Play",
        "expect pref int k == -2147483648",
        "expect timescale == 0.0001",
        "expect sceneindex >= 0",
        "expect speed Player < 0.5",
        "teleport Player by 0 1 0 90 0 -15.5",
    };
    for (const char* line : good) {
        Script s;
        auto err = parseScript(line, s);
        EXPECT_FALSE(err) << line << ": " << *err;
    }
}

}  // namespace

namespace {

// A remark is recognised before its text is split into words, even after leading blanks. Otherwise
// the unclosed quote on the second line would be refused as a broken string.
TEST(ScriptTest, CommentsMayHoldAnything) {
    Script s;
    auto err = parseScript("  # a \"quoted\": remark\n# unclosed \" quote\nframes 1\n", s);
    EXPECT_FALSE(err) << *err;
    EXPECT_EQ(s.commands.size(), 1u);
}

}  // namespace

namespace {

// The table itself: every command is reachable by its name alone, and what the parser
// records is what the runner will read.
TEST(CommandTableTest, NoTwoEntriesOfAKindShareAName) {
    const auto& table = commandTable();
    for (size_t i = 0; i < table.size(); ++i) {
        // Exactly one of the two pointers may be set. The comparison below tells commands from
        // conditions by check alone, which is sound only while this holds.
        EXPECT_TRUE((table[i].run != nullptr) != (table[i].check != nullptr))
            << table[i].name << " must either run or check";
        for (size_t j = i + 1; j < table.size(); ++j) {
            // A command and a condition may share a name, since a condition is looked up after
            // expect or until: "lives 2" and "expect lives <= 3" both parse. Two entries of the
            // same kind may not.
            bool sameKind = (table[i].check != nullptr) == (table[j].check != nullptr);
            EXPECT_FALSE(sameKind && table[i].name == table[j].name) << table[i].name;
        }
    }
}

// Pins what parsing leaves for a command: its table entry, which of the entry's forms matched, and
// the arguments left once the name is taken off.
TEST(CommandTableTest, ParsingRecordsTheEntryFormAndArguments) {
    struct Case {
        const char* line;
        const char* entry;
        const char* condition;  // "" when there is none
        int form;
        std::vector<std::string> args;  // of the condition when there is one
    };
    // Forms count from 0, so "teleport P to Q" is form 1, while the optional yaw stays within form
    // 0. Fixed words such as to and == remain among the arguments. A closing "within 4" is taken
    // off an until, but in "until log within" no number follows, so within is the text that log
    // looks for.
    for (const Case& c : {
             Case{"frames 12", "frames", "", 0, {"12"}},
             Case{"set pref int totalCash 5", "set pref int", "", 0, {"totalCash", "5"}},
             Case{"teleport P to Q", "teleport", "", 1, {"P", "to", "Q"}},
             Case{"teleport P 1 2 3 90", "teleport", "", 0, {"P", "1", "2", "3", "90"}},
             Case{"call A.B", "call", "", 0, {"A.B"}},
             Case{"expect pref string Sound == \"muted\"",
                  "expect",
                  "pref string",
                  0,
                  {"Sound", "==", "muted"}},
             Case{"until scene GP1 within 4", "until", "scene", 0, {"GP1"}},
             Case{"until log within", "until", "log", 0, {"within"}},
         }) {
        Script s;
        auto err = parseScript(c.line, s);
        ASSERT_FALSE(err) << *err;
        // The next line takes the first command, so an empty list has to stop the test here.
        ASSERT_EQ(s.commands.size(), 1u);
        const Command& cmd = s.commands[0];
        ASSERT_NE(cmd.action.entry, nullptr) << c.line;
        EXPECT_EQ(cmd.action.entry->name, c.entry) << c.line;
        // With expect and until the arguments of interest belong to the condition, so its clause
        // is the one compared; other commands keep theirs in the action.
        const Clause& clause = *c.condition ? cmd.condition : cmd.action;
        if (*c.condition) {
            ASSERT_NE(cmd.condition.entry, nullptr) << c.line;
            EXPECT_EQ(cmd.condition.entry->name, c.condition) << c.line;
        }
        EXPECT_EQ(clause.form, c.form) << c.line;
        CommandArgs args(cmd, clause);
        // Guards the loop below, which reads both lists by the same index.
        ASSERT_EQ(args.size(), c.args.size()) << c.line;
        for (size_t i = 0; i < c.args.size(); ++i) {
            EXPECT_EQ(args.text(i), c.args[i]) << c.line;
        }
    }
}

}  // namespace

namespace {

// A table is unrolled during parsing: the result is a flat list in which the whole body appears
// for the first row, then for the second. A column is replaced inside a longer word too, so
// $PATH/#$LEVEL becomes Canvas/A/#3.
TEST(ScriptTableTest, TheBodyRunsOncePerRowWithItsValuesAsWritten) {
    Script s;
    auto err = parseScript(R"(frames 1
for LEVEL TEXT PATH in
    3 "Level 3" Canvas/A
    # a row can be a comment too
    12 "say \"hi\"" Canvas/B
do
    set static GuiManagers.lvlNumber $LEVEL
    expect text $PATH/#$LEVEL $TEXT
end
frames 2
)",
                           s);
    ASSERT_FALSE(err) << *err;
    std::vector<std::string> seen;
    for (const Command& c : s.commands) {
        std::string line;
        for (const Word& w : c.words) {
            // Words are joined by single spaces without their quotes, which is why Level 3 stands
            // bare in the expected list.
            line += (line.empty() ? "" : " ") + w.text;
        }
        // The recorded line is the one in the body, not the row, so 7 and 8 come back for each
        // row.
        seen.push_back(std::to_string(c.line) + ": " + line);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "1: frames 1",
                        "7: set static GuiManagers.lvlNumber 3",
                        "8: expect text Canvas/A/#3 Level 3",
                        "7: set static GuiManagers.lvlNumber 12",
                        "8: expect text Canvas/B/#12 say \"hi\"",
                        "10: frames 2",
                    }));
    EXPECT_NE(s.commands[2].source.find("[row of line 3]"), std::string::npos)
        << "a message names the row: " << s.commands[2].source;
}

// A fault in the table as a whole, such as no end, do or rows, is reported on the line of the for,
// while a short row or a bad body line is reported where it stands.
TEST(ScriptTableTest, ABrokenTableNamesItsLine) {
    struct Case {
        const char* text;
        const char* needle;
    };
    for (const Case& c : {
             Case{"for A B in\n1\ndo\nframes $A\nend\n", "line 2: a row of 1 values for 2 columns"},
             Case{"for A in\n1\ndo\nframes $B\nend\n", "line 4: '$B' is no column"},
             Case{"for A in\n1\ndo\nframes $A\n", "line 1: the table has no end"},
             Case{"for A in\n1\n", "line 1: the table has no do"},
             Case{"for A in\ndo\nframes 1\nend\n", "line 1: the table has no rows"},
             Case{"for A\n1\ndo\nend\n", "line 1: expected: for NAME... in"},
             Case{"for a-b in\n1\ndo\nend\n", "'a-b' is not a column name"},
             Case{"for A in\n1\ndo\nfor B in\n", "line 4: a table cannot hold another table"},
             Case{"for A in\nx\ndo\nframes $A\nend\n", "line 4: 'x' is not a number"},
             Case{"end\n", "line 1: unknown command 'end'"},
         }) {
        Script s;
        auto err = parseScript(c.text, s);
        ASSERT_TRUE(err.has_value()) << c.text;
        EXPECT_NE(err->find(c.needle), std::string::npos) << *err;
    }
}

}  // namespace
