// The lives service: the gate the level screens run, recovery on a fake wall clock, the
// countdown text, the state in the progress store's file across restarts, clock jumps and
// damaged saves.

#include "services/LivesService.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>
#include "support/TempDir.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/Store.h"
#include "services/ProcessServices.h"

namespace fg {
namespace {

namespace fs = std::filesystem;

// Where the fake clock starts. The service works out recovery from the clock whenever it is asked,
// so the tests move time by setting a number and expect timers such as kT0 + 600, ten minutes
// after a life is spent.
constexpr int64_t kT0 = 1767225600;  // 2026-01-01, a plausible "now"
constexpr int64_t kYear = 365 * 24 * 3600;
// The largest clock value. Adding it to kT0 would overflow, so it checks that the service limits
// times before it calculates with them.
constexpr int64_t kBig = std::numeric_limits<int64_t>::max();

using TempDir = test::TempDir;

std::string readBytes(const std::string& path) {
    // Binary mode keeps the bytes exactly as they are on disk, so two readings can be compared to
    // prove that a file was not touched.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs SQL on the file with a connection of its own, as a hand edit of the save would.
void rawExec(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    // Opening this way creates the file if it does not exist, which one of the tests below uses to
    // make a database of its own.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    // The message is copied and the connection closed before the result is checked, because a
    // failed ASSERT returns from the function and would leave the file open.
    std::string message = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// The saved row as another connection reads it now: "lives next" ("NULL" for no timer),
// or "none".
std::string rawRow(const std::string& file) {
    sqlite3* db = nullptr;
    // Read-only, so that looking at the save can neither change it nor create a missing file.
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    std::string out = "none";
    // If the table is missing or has no such row, `out` keeps its "none". The statement pointer
    // may then still be null, which sqlite3_finalize accepts.
    if (sqlite3_prepare_v2(db, "SELECT lives, next_life_at FROM lives_state WHERE id = 1", -1, &st,
                           nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
        auto text = [st](int col) {
            const unsigned char* t = sqlite3_column_text(st, col);
            // SQLite returns a null pointer for a NULL column, and a std::string must not be built
            // from that.
            return t ? std::string(reinterpret_cast<const char*>(t)) : std::string("NULL");
        };
        out = text(0) + " " + text(1);
    }
    // The statement has to go before the connection, since SQLite refuses to close a connection
    // that still has one.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

int warnings(const Log& log) {
    int n = 0;
    for (const auto& l : log.lines()) {
        // Searching backwards from position 0 can match just at the start, so this counts the
        // lines that begin with "lives:" and skips other log lines.
        n += l.rfind("lives:", 0) == 0 ? 1 : 0;
    }
    return n;
}

class LivesTest : public ::testing::Test {
protected:
    void SetUp() override { log.setQuiet(true); }
    LivesService::Clock fakeClock() {
        // Reads the member at each call, so a later change of `clock` is seen by services that
        // already exist. The fixture must outlive them.
        return [this] { return clock; };
    }
    /// A save folder whose progress store is open, as the game has it at start-up.
    std::string openStore() {
        // The lives go into the file of the progress store and the service does not create that
        // file itself, so the store has to be opened first.
        store.open(dir.str(), log);
        return store.path();
    }

    int64_t clock = kT0;
    Log log;
    TempDir dir;
    // Declared last and so destroyed first, while the log and the folder it was opened with still
    // exist.
    Store store;
};

// The level grid and the restart buttons: read the text, enter only with a life to spend.
bool gate(LivesService& lives) {
    // Decides by the displayed text and not by the number, so livesText() has to stay something
    // that parses as an integer.
    if (std::stoi(lives.livesText()) <= 0) {
        return false;
    }
    lives.consumeLife();
    return true;
}

TEST_F(LivesTest, GateLetsInWhileALifeIsLeftAndNeverGoesBelowZero) {
    struct Case {
        int start;
        std::vector<bool> entries;
    };
    const Case cases[] = {{1, {true, false, false}}, {0, {false}}, {3, {true, true, true, false}}};
    for (const Case& c : cases) {
        LivesService lives(fakeClock());
        lives.setLives(c.start);
        // The clock stands still during the loop, so no life comes back between entries: three
        // lives give exactly three passes and then a refusal.
        for (size_t i = 0; i < c.entries.size(); ++i) {
            EXPECT_EQ(gate(lives), c.entries[i]) << "start " << c.start << ", entry " << i;
        }
        EXPECT_EQ(lives.livesText(), "0");
        // Spending with nothing left must keep the count at zero.
        lives.consumeLife();
        EXPECT_EQ(lives.lives(), 0);
    }
}

TEST_F(LivesTest, LivesComeBackOnePerIntervalUpToTheMaximum) {
    struct Case {
        int64_t after;
        int lives;
        const char* text;
    };
    const Case cases[] = {{0, 0, "10:00"},   {1, 0, "9:59"},    {599, 0, "0:01"},
                          {600, 1, "10:00"}, {1500, 2, "5:00"}, {1799, 2, "0:01"},
                          {1800, 3, "Full"}, {kYear, 3, "Full"}};
    for (const Case& c : cases) {
        clock = kT0;
        LivesService lives(fakeClock());
        // Goes from the full three lives to zero at one moment. The timer starts with the first of
        // them, so lives are due after 600, 1200 and 1800 seconds.
        for (int i = 0; i < 3; ++i) {
            lives.consumeLife();
        }
        // Time jumps in one step and the service catches up when asked. After 1500 s two lives
        // have come back and the third is due at 1800, so 300 s or "5:00" remain. After a year
        // there is time for 52560 lives, but the count stops at three.
        clock = kT0 + c.after;
        EXPECT_EQ(lives.lives(), c.lives) << c.after << " s after";
        EXPECT_EQ(lives.timeToNextLifeText(), c.text) << c.after << " s after";
    }
}

TEST_F(LivesTest, CountdownTextIsMinutesAndTwoDigitSeconds) {
    struct Case {
        int64_t left;
        const char* text;
    };
    for (Case c : {Case{600, "10:00"}, Case{61, "1:01"}, Case{60, "1:00"}, Case{59, "0:59"},
                   Case{1, "0:01"}}) {
        clock = kT0;
        LivesService lives(fakeClock());
        lives.consumeLife();
        // Places the clock so that exactly `left` seconds remain: for 61 it is 539 seconds after
        // the life was spent.
        clock = kT0 + LivesService::kRecoverySeconds - c.left;
        EXPECT_EQ(lives.secondsToNextLife(), c.left);
        EXPECT_EQ(lives.timeToNextLifeText(), c.text);
    }
    LivesService full(fakeClock());
    EXPECT_EQ(full.timeToNextLifeText(), "Full");
    EXPECT_EQ(full.secondsToNextLife(), 0);
}

TEST_F(LivesTest, TimerRunsFromTheFirstDropAndStopsAtTheMaximum) {
    LivesService lives(fakeClock());
    // Starts the timer at kT0, due at 600. The second life spent at 300 does not move it, so a
    // life comes back at 600 and the next is due at 1200.
    lives.consumeLife();
    clock += 300;
    lives.consumeLife();
    EXPECT_EQ(lives.timeToNextLifeText(), "5:00") << "a further drop keeps the timer";
    clock += 300;
    EXPECT_EQ(lives.lives(), 2);
    EXPECT_EQ(lives.timeToNextLifeText(), "10:00");
    clock += 100;
    // It is now 700 and the life is due at 1200, so 500 seconds or 8:20 remain although the count
    // was changed.
    lives.setLives(0);
    EXPECT_EQ(lives.timeToNextLifeText(), "8:20") << "setting a count keeps a running timer";
    lives.setLives(2);
    // The third life makes the count full, which ends the timer.
    lives.giveLife();
    EXPECT_EQ(lives.timeToNextLifeText(), "Full");
    lives.giveLife();
    EXPECT_EQ(lives.lives(), 3) << "no more than the maximum";
    // The seven seconds tell an old timer from a new one: the one due at 1200 would now read 8:13,
    // while a fresh one reads 10:00.
    clock += 7;
    lives.consumeLife();
    EXPECT_EQ(lives.timeToNextLifeText(), "10:00") << "a new drop starts a new timer";
    lives.setLives(0);
    lives.fillLives();
    EXPECT_EQ(lives.livesText(), "3");
    EXPECT_EQ(lives.timeToNextLifeText(), "Full");
}

TEST_F(LivesTest, SetLivesIsClampedToTheRange) {
    struct Case {
        int in;
        int kept;
    };
    for (Case c : {Case{-4, 0}, Case{0, 0}, Case{2, 2}, Case{3, 3}, Case{7, 3}}) {
        LivesService lives(fakeClock());
        lives.setLives(c.in);
        EXPECT_EQ(lives.lives(), c.kept) << c.in;
        // The timer must agree with the count that was kept, not with the one asked for: setting 7
        // is stored as 3 and shows "Full", while any kept count below three starts a countdown.
        EXPECT_EQ(lives.timeToNextLifeText() == "Full", c.kept == 3) << c.in;
    }
}

TEST_F(LivesTest, ClockJumpsNeverGiveNegativeLivesOrAHugeCountdown) {
    struct Case {
        int64_t jump;
        int lives;
        const char* text;
        int livesAnIntervalLater;
    };
    // Back beyond 1970 the clock stands still there, so no interval passes afterwards.
    const Case cases[] = {
        {300, 1, "5:00", 2},         {-kYear, 1, "10:00", 2}, {-kBig, 1, "10:00", 1},
        {100 * kYear, 3, "Full", 3}, {kBig, 3, "Full", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jump);
        clock = kT0;
        LivesService lives(fakeClock());
        lives.setLives(1);
        // Shifts the service's own offset and leaves the fake clock alone. A year backwards would
        // put the due time a year away, so the countdown is cut to one full interval; a jump far
        // forwards fills the lives and no more.
        lives.advanceClock(c.jump);
        EXPECT_EQ(lives.lives(), c.lives);
        EXPECT_EQ(lives.timeToNextLifeText(), c.text);
        // Shows that recovery goes on after the jump: from 300 s, one more interval passes the due
        // time at 600 and gives the second life.
        lives.advanceClock(LivesService::kRecoverySeconds);
        EXPECT_EQ(lives.lives(), c.livesAnIntervalLater);
    }
    // The clock itself reading nonsense is held to the plausible range too.
    for (int64_t reading : {std::numeric_limits<int64_t>::min(), kBig}) {
        clock = kT0;
        LivesService lives(fakeClock());
        lives.setLives(0);
        clock = reading;
        // The reading and the offset are both at the same limit, so their plain sum would
        // overflow. Whatever time results, the count may not be negative and the wait may not
        // exceed one interval.
        lives.advanceClock(reading);
        EXPECT_GE(lives.lives(), 0);
        EXPECT_LE(lives.secondsToNextLife(), LivesService::kRecoverySeconds);
    }
}

TEST_F(LivesTest, ARestartResumesTheRecoveryWhereTheWallClockIs) {
    const std::string file = openStore();
    ASSERT_FALSE(file.empty());
    {
        // The service is dropped at the end of the block without close(), so whatever the next one
        // finds must already have been saved by the changes themselves.
        LivesService first(fakeClock());
        ASSERT_TRUE(first.open(file, log));
        first.consumeLife();
        first.consumeLife();
        EXPECT_EQ(rawRow(file), "1 " + std::to_string(kT0 + 600)) << "saved at once";
    }
    clock = kT0 + 250;
    {
        LivesService second(fakeClock());
        ASSERT_TRUE(second.open(file, log));
        EXPECT_EQ(second.lives(), 1);
        // The due time is stored as a moment and not as seconds left, so time with the game closed
        // counts: 600 - 250 = 350 seconds, or 5:50.
        EXPECT_EQ(second.timeToNextLifeText(), "5:50");
    }
    clock = kT0 + 950;  // a life came back while the game was closed
    LivesService third(fakeClock());
    ASSERT_TRUE(third.open(file, log));
    // The life due at 600 is added on opening and the next one falls due at 1200, which leaves 250
    // seconds at 950, or 4:10.
    EXPECT_EQ(third.lives(), 2);
    EXPECT_EQ(third.timeToNextLifeText(), "4:10");
    EXPECT_EQ(warnings(log), 0);
}

TEST_F(LivesTest, EveryChangeReachesTheFileAtOnce) {
    const std::string file = openStore();
    LivesService lives(fakeClock());
    ASSERT_TRUE(lives.open(file, log));
    EXPECT_TRUE(lives.persistent());
    EXPECT_EQ(rawRow(file), "3 NULL") << "a new save starts full";
    struct Step {
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*act)(LivesService&);
        std::string row;
    };
    const std::string timer = std::to_string(kT0 + 600);
    const Step steps[] = {
        {[](LivesService& l) { l.consumeLife(); }, "2 " + timer},
        {[](LivesService& l) { l.setLives(0); }, "0 " + timer},
        {[](LivesService& l) { l.giveLife(); }, "1 " + timer},
        {[](LivesService& l) { l.fillLives(); }, "3 NULL"},
    };
    // The steps build on each other with the clock standing still, so the due time stays the same
    // until the lives are full and the timer becomes NULL.
    for (const Step& s : steps) {
        s.act(lives);
        EXPECT_EQ(rawRow(file), s.row);
    }
}

TEST_F(LivesTest, ALifeSpentWhileAnotherProgramHoldsTheSaveIsSavedOnceItLetsGo) {
    const std::string file = openStore();
    LivesService lives(fakeClock());
    ASSERT_TRUE(lives.open(file, log));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // Takes the write lock and keeps it until the COMMIT below. Other connections can still read,
    // which is how rawRow can look at the file in the meantime.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    lives.consumeLife();
    EXPECT_EQ(lives.lives(), 2) << "the game goes on with the count in memory";
    // Called for its effect: asking for the text is another chance to save, and it must fail
    // without adding a second warning.
    lives.timeToNextLifeText();
    EXPECT_EQ(rawRow(file), "3 NULL") << "the lock kept the change out";
    EXPECT_EQ(warnings(log), 1) << "said once, not at every look";

    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Asking for the count is what saves the waiting change now that the lock is gone; no further
    // change of the lives is needed.
    EXPECT_EQ(lives.lives(), 2);
    EXPECT_EQ(rawRow(file), "2 " + std::to_string(kT0 + 600)) << "saved at the next look";
    EXPECT_EQ(warnings(log), 1);
}

TEST_F(LivesTest, TheProgressStoreStillOpensItsFileBesideTheLives) {
    const std::string file = openStore();
    store.setInt("totalCash", 1500);
    store.commit();
    LivesService lives(fakeClock());
    ASSERT_TRUE(lives.open(file, log));
    lives.consumeLife();
    // Both users of the file are closed first, so the store below opens it from disk with the
    // lives table already inside.
    lives.close();
    store.close();

    Store again;
    ASSERT_TRUE(again.open(dir.str(), log));
    EXPECT_EQ(again.getInt("totalCash"), 1500);
    again.close();
    for (const auto& entry : fs::directory_iterator(dir.str())) {
        EXPECT_EQ(entry.path().string().find("broken"), std::string::npos) << entry.path();
    }
    LivesService reopened(fakeClock());
    ASSERT_TRUE(reopened.open(file, log));
    // The same file has kept both the cash of the store and the lives.
    EXPECT_EQ(reopened.lives(), 2);
}

TEST_F(LivesTest, DamagedSavesAreCorrectedWithOneWarning) {
    // The columns have no declared type, so SQLite keeps text and numbers as given and each kind
    // of damage can be written.
    const std::string loose =
        "CREATE TABLE lives_state(id INTEGER PRIMARY KEY, lives, next_life_at);";
    auto row = [&](const std::string& values) {
        return loose + "INSERT INTO lives_state VALUES(1, " + values + ");";
    };
    // A valid due time 100 seconds ahead, which shows as 1:40.
    const std::string t100 = std::to_string(kT0 + 100);
    struct Case {
        std::string sql;
        int lives;
        const char* text;
        int warnings;
    };
    // Count and timer are judged separately. A count out of range is brought to the nearest limit
    // and keeps a good timer, so -5 becomes 0 with 1:40 left. A count that is no number becomes
    // full. A timer that is too far away, negative, text or missing while lives are lacking starts
    // again at 10:00. Two faults in one row still give one warning, and the last two rows are
    // sound and give none.
    const Case cases[] = {
        {row("99, NULL"), 3, "Full", 1},
        {row("-5, " + t100), 0, "1:40", 1},
        {row("2, 9000000000000000000"), 2, "10:00", 1},
        {row("1, -7"), 1, "10:00", 1},
        {row("'abc', NULL"), 3, "Full", 1},
        {row("2, 'soon'"), 2, "10:00", 1},
        {row("2, NULL"), 2, "10:00", 1},
        {row("'lots', 'never'"), 3, "Full", 1},
        {"CREATE TABLE lives_state(x TEXT); INSERT INTO lives_state VALUES('?');", 3, "Full", 1},
        {row("2, " + t100), 2, "1:40", 0},
        {row("3, NULL"), 3, "Full", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        TempDir folder;
        Store s;
        Log caseLog;
        caseLog.setQuiet(true);
        ASSERT_TRUE(s.open(folder.str(), caseLog));
        // The damaged table has to be in the file before the service opens it for the first time.
        rawExec(s.path(), c.sql);
        LivesService lives(fakeClock());
        ASSERT_TRUE(lives.open(s.path(), caseLog));
        EXPECT_EQ(lives.lives(), c.lives);
        EXPECT_EQ(lives.timeToNextLifeText(), c.text);
        EXPECT_EQ(warnings(caseLog), c.warnings);
        lives.close();
        LivesService next(fakeClock());
        // The same log is used again, so an unchanged count of warnings means that this second
        // opening found nothing to correct.
        ASSERT_TRUE(next.open(s.path(), caseLog));
        EXPECT_EQ(next.lives(), c.lives) << "the corrected state was saved";
        EXPECT_EQ(warnings(caseLog), c.warnings) << "no warning for the corrected save";
    }
}

TEST_F(LivesTest, UnusableFilesLeaveTheLivesInMemoryAndTheFileAlone) {
    struct Case {
        std::string name;
        std::string sql;    // run on the file first, when set
        std::string bytes;  // written as the file, when set
        int warnings;
    };
    // In order: a file that is not there, a database that is not the game's, bytes that are no
    // database, and no path at all. The last is a choice to keep nothing on disk, so it gives no
    // warning.
    const Case cases[] = {
        {"missing.db", "", "", 1},
        {"foreign.db", "CREATE TABLE other(x); INSERT INTO other VALUES(1);", "", 1},
        {"garbage.db", "", std::string(4096, 'x'), 1},
        {"", "", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = c.name.empty() ? "" : dir.str() + "/" + c.name;
        if (!c.sql.empty()) {
            rawExec(file, c.sql);
        }
        if (!c.bytes.empty()) {
            // The stream is a temporary that closes at the end of the statement, so the bytes are
            // in the file before the service looks at it.
            std::ofstream(file, std::ios::binary) << c.bytes;
        }
        const bool existed = !file.empty() && fs::exists(file);
        const std::string before = existed ? readBytes(file) : "";
        Log caseLog;
        caseLog.setQuiet(true);
        LivesService lives(fakeClock());
        // Set before opening and different from the full count of a new service, so the check
        // below can tell whether the failed opening reset it.
        lives.setLives(1);
        EXPECT_FALSE(lives.open(file, caseLog));
        EXPECT_FALSE(lives.persistent());
        EXPECT_EQ(warnings(caseLog), c.warnings);
        EXPECT_EQ(lives.lives(), 1) << "the count in memory is kept";
        lives.giveLife();
        EXPECT_EQ(lives.livesText(), "2");
        if (!file.empty()) {
            // After a further change in memory a missing file must still be missing, and an
            // existing one must have the same bytes as before.
            EXPECT_EQ(fs::exists(file), existed);
            EXPECT_EQ(existed ? readBytes(file) : "", before);
        }
    }
}

TEST_F(LivesTest, EachGameHasLivesOfItsOwnAndANewOneStartsFull) {
    // The lives of one game's process are not another's: what one spends, the other keeps.
    const std::string file = openStore();
    auto first = std::make_unique<ProcessServices>(fakeClock());
    ASSERT_TRUE(first->lives().open(file, log));
    first->lives().setLives(1);
    // Moves the clock of the first game alone; the second one, made afterwards from the same fake
    // clock, must still read kT0.
    first->lives().advanceClock(60);
    ProcessServices second(fakeClock());
    EXPECT_FALSE(second.lives().persistent());
    EXPECT_EQ(second.lives().lives(), 3);
    EXPECT_EQ(second.lives().now(), kT0) << "the clock, without the other's offset";
    // Spends a life in the second game while the first is alive, so a shared count would show up
    // in the next check.
    second.lives().consumeLife();
    EXPECT_EQ(first->lives().lives(), 1);
    // Held by a pointer so that the first game can end here while the second goes on. The saved
    // due time is kT0 + 600 because the timer started before the clock was moved by 60 seconds.
    first.reset();
    EXPECT_EQ(rawRow(file), "1 " + std::to_string(kT0 + 600))
        << "the first game's state stays in its file";
    EXPECT_EQ(second.lives().lives(), 2);
}

}  // namespace
}  // namespace fg
