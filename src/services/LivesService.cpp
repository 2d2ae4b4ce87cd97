/*
 * Counts lives against a wall clock and mirrors the count in one SQLite row. No timer runs: a look
 * at the count first goes through refresh(), which works out from the stored due time how many
 * lives have come back. Changes pass through change(), which updates memory first and then writes,
 * and only when the state differs. A failed write sets unsaved_, and the next refresh tries it
 * again. open() has to succeed before anything reaches the file; after close() the count goes on
 * in memory.
 */
#include "services/LivesService.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/Store.h"

namespace fg {

namespace {

// Opening may wait a little for another game process in the middle of its commit.
constexpr int kBusyTimeoutMs = 200;
// A change made while another program holds the write lock waits for a later frame rather
// than freezing this one.
constexpr int kSaveBusyTimeoutMs = 2;
// Quitting has no frame to keep: the last save waits longer for a lock to go.
constexpr int kCloseBusyTimeoutMs = 1000;
constexpr const char* kCreateTableSql =
    "CREATE TABLE IF NOT EXISTS lives_state("
    "id INTEGER PRIMARY KEY CHECK(id = 1), lives INTEGER NOT NULL, next_life_at INTEGER)";
constexpr const char* kSelectSql = "SELECT lives, next_life_at FROM lives_state WHERE id = 1";

int64_t saturatingAdd(int64_t a, int64_t b) {
    int64_t sum = 0;
    // A sum overflows only when both operands have the same sign, so the sign of b tells which end
    // was passed.
    if (__builtin_add_overflow(a, b, &sum)) {
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    }
    return sum;
}

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) {
        out += out.empty() ? p : "; " + p;
    }
    return out;
}

}  // namespace

LivesService::LivesService(Clock clock) : clock_(std::move(clock)) {}

LivesService::~LivesService() {
    closeDb();
}

int64_t LivesService::systemClock() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// --- start-up ------------------------------------------------------------------------------

bool LivesService::open(const std::string& file, Log& log) {
    closeDb();
    log_ = &log;
    if (file.empty()) {
        return false;
    }
    path_ = file;
    if (!loadOrCreate()) {
        closeDb();
        return false;
    }
    return true;
}

void LivesService::close() {
    // The long wait has to be set before persist(), because loadOrCreate() left the connection on
    // the short per-frame one.
    if (db_ && unsaved_) {
        sqlite3_busy_timeout(db_, kCloseBusyTimeoutMs);
        persist();
    }
    closeDb();
    log_ = nullptr;
}

void LivesService::closeDb() {
    // Statements go before the connection: sqlite3_close refuses to close while prepared ones
    // remain. Finalizing null does nothing, so this also cleans up after an open that stopped
    // halfway.
    for (sqlite3_stmt** s : {&begin_, &upsert_, &commit_, &rollback_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
    path_.clear();
    unsaved_ = false;
}

void LivesService::warn(const std::string& line) const {
    if (log_) {
        log_->warn(line);
    }
}

bool LivesService::loadOrCreate() {
    auto unusable = [this](const std::string& why) {
        warn("lives: " + path_ + ": " + why + "; lives are kept in memory only");
        return false;
    };
    // No create flag: the progress store makes the file; a table put into a file before
    // the store has claimed it would make the store take it for another program's.
    int rc =
        sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and has to be
        // closed; open() does that through closeDb(). The handle is null only when SQLite could
        // not allocate it.
        return unusable(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    if (sqlite3_db_readonly(db_, "main") == 1) {
        return unusable("the file is read-only");
    }
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &st, nullptr);
    int version = 0;
    if (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        version = sqlite3_column_int(st, 0);
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW) {
        return unusable(sqlite3_errmsg(db_));
    }
    // A new SQLite database has user_version 0, so 0 is read as a file the store has not claimed.
    if (version == 0) {
        return unusable("not opened by the progress store yet");
    }
    auto exec = [this](const char* sql) {
        return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    };
    const std::string journal = std::string("PRAGMA journal_mode = ") + storeJournalMode();
    // IF NOT EXISTS accepts a table of this name whatever its columns; a mismatch shows up when
    // the select below fails to prepare.
    if (!exec(journal.c_str()) || !exec("PRAGMA synchronous = NORMAL") || !exec(kCreateTableSql)) {
        return unusable(sqlite3_errmsg(db_));
    }

    std::vector<std::string> fixes;
    if (sqlite3_prepare_v2(db_, kSelectSql, -1, &st, nullptr) != SQLITE_OK) {
        // A table of our name with other columns: nothing in it can be read as lives.
        fixes.push_back("the table had other columns and was made anew");
        // Drop and create share one transaction, so a failure between them brings the old table
        // back.
        if (!exec("BEGIN IMMEDIATE") || !exec("DROP TABLE lives_state") || !exec(kCreateTableSql) ||
            !exec("COMMIT")) {
            // Copied before the rollback, which would replace the connection's error message.
            std::string why = sqlite3_errmsg(db_);
            exec("ROLLBACK");
            return unusable(why);
        }
        if (sqlite3_prepare_v2(db_, kSelectSql, -1, &st, nullptr) != SQLITE_OK) {
            return unusable(sqlite3_errmsg(db_));
        }
    }
    // Starts as full lives without a timer, which is what a missing row or an unreadable count
    // leaves in place.
    State loaded;
    bool found = false;
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        found = true;
        if (sqlite3_column_type(st, 0) == SQLITE_INTEGER) {
            // Clamped while still 64 bits wide: 4294967297 becomes 3, where narrowing first would
            // have made it 1.
            const sqlite3_int64 n = sqlite3_column_int64(st, 0);
            loaded.lives = static_cast<int>(std::clamp<sqlite3_int64>(n, 0, kMaxLives));
            if (n != loaded.lives) {
                fixes.push_back("lives " + std::to_string(n) + " set to " +
                                std::to_string(loaded.lives));
            }
        } else {
            // Unreadable: a full count rather than locking the player out.
            fixes.push_back("lives was not a whole number, set to " + std::to_string(kMaxLives));
        }
        const int type = sqlite3_column_type(st, 1);
        if (type == SQLITE_INTEGER) {
            const sqlite3_int64 t = sqlite3_column_int64(st, 1);
            // A timer started with the clock pinned at kLatestTime is due one interval later,
            // hence the wider upper bound. A rejected time stays unset, and caughtUp() then starts
            // a new interval.
            if (t >= 0 && t <= kLatestTime + kRecoverySeconds) {
                loaded.nextLifeAt = t;
            } else {
                fixes.push_back("recovery time " + std::to_string(t) + " is not a plausible time");
            }
        } else if (type != SQLITE_NULL) {
            fixes.push_back("recovery time was not a whole number");
        } else if (loaded.lives < kMaxLives) {
            fixes.push_back("no recovery time below the maximum");
        }
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        return unusable(sqlite3_errmsg(db_));
    }
    if (sqlite3_prepare_v3(db_, "BEGIN IMMEDIATE", -1, SQLITE_PREPARE_PERSISTENT, &begin_,
                           nullptr) != SQLITE_OK ||
        sqlite3_prepare_v3(db_,
                           "INSERT OR REPLACE INTO lives_state(id, lives, next_life_at) "
                           "VALUES(1, ?1, ?2)",
                           -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v3(db_, "COMMIT", -1, SQLITE_PREPARE_PERSISTENT, &commit_, nullptr) !=
            SQLITE_OK ||
        sqlite3_prepare_v3(db_, "ROLLBACK", -1, SQLITE_PREPARE_PERSISTENT, &rollback_, nullptr) !=
            SQLITE_OK) {
        return unusable(sqlite3_errmsg(db_));
    }
    if (!fixes.empty()) {
        warn("lives: " + path_ + ": corrected the saved lives: " + joined(fixes));
    }
    // Later saves happen during play, so the short wait replaces the opening one before the first
    // persist().
    sqlite3_busy_timeout(db_, kSaveBusyTimeoutMs);
    unsaved_ = false;
    // Credits the lives that came back while the game was closed. With 1 life saved, due at 1000,
    // and a start at 1700, two have returned and the count is full.
    const State current = caughtUp(loaded, now());
    state_ = current;
    // When the row was found, needed no correction and is still current, the file is already right
    // and is left alone.
    if (!found || !fixes.empty() || !(current == loaded)) {
        persist();
    }
    // True even if that first save failed: the file stays open and unsaved_ has the save repeated.
    return true;
}

void LivesService::persist() {
    if (!db_) {
        return;
    }
    auto step = [](sqlite3_stmt* s) {
        const int rc = sqlite3_step(s);
        // The reset makes the statement ready for its next use; without it, the next save could
        // not bind new values to the upsert.
        sqlite3_reset(s);
        return rc == SQLITE_DONE;
    };
    sqlite3_bind_int(upsert_, 1, state_.lives);
    if (state_.nextLifeAt) {
        sqlite3_bind_int64(upsert_, 2, *state_.nextLifeAt);
    } else {
        sqlite3_bind_null(upsert_, 2);
    }
    // BEGIN IMMEDIATE asks for the write lock at once, so a locked file stops the chain before
    // anything is written.
    if (step(begin_) && step(upsert_) && step(commit_)) {
        unsaved_ = false;
        return;
    }
    const std::string why = sqlite3_errmsg(db_);
    // Autocommit is off while a transaction is open, which means the upsert or the commit failed.
    // Left open, it would keep the lock and make every later BEGIN fail.
    if (!sqlite3_get_autocommit(db_)) {
        step(rollback_);
    }
    // Only the first of a run of failures is logged; otherwise a retry on each look would flood
    // the log.
    if (!unsaved_) {
        warn("lives: " + path_ + ": could not save the lives (" + why +
             "); the count goes on in memory and is saved again at the next change or look");
    }
    unsaved_ = true;
}

// --- the clock -----------------------------------------------------------------------------

void LivesService::setClock(Clock clock) {
    clock_ = std::move(clock);
}

void LivesService::advanceClock(int64_t seconds) {
    // Beyond this the reported time is pinned at one end anyway.
    offset_ = std::clamp(saturatingAdd(offset_, seconds), -kLatestTime, kLatestTime);
}

int64_t LivesService::now() const {
    const int64_t raw = clock_ ? clock_() : systemClock();
    // Saturating first keeps an extreme clock reading plus the offset from overflowing before the
    // clamp.
    return std::clamp<int64_t>(saturatingAdd(raw, offset_), 0, kLatestTime);
}

// --- the count -----------------------------------------------------------------------------

LivesService::State LivesService::caughtUp(State s, int64_t t) const {
    // A full count carries no timer, so a due time saved along with it is dropped here.
    if (s.lives >= kMaxLives) {
        return {kMaxLives, std::nullopt};
    }
    s.lives = std::max(s.lives, 0);
    // Without a due time there is nothing to count from, so a whole interval starts at t.
    if (!s.nextLifeAt) {
        s.nextLifeAt = t + kRecoverySeconds;
        return s;
    }
    const int64_t next = *s.nextLifeAt;  // both within 0 .. kLatestTime + one interval
    if (next - t > kRecoverySeconds) {
        // The clock went back: wait one interval from now rather than longer.
        s.nextLifeAt = t + kRecoverySeconds;
    } else if (t >= next) {
        // One life for reaching the due time, plus one for each whole interval since. With 0
        // lives, due at 1000 and read at 1750, that is 1 + 750 / 600 = 2 lives, and the next is
        // due at 1000 + 1200 = 2200, 450 seconds away.
        const int64_t gained = 1 + (t - next) / kRecoverySeconds;
        // Compared before the cast to int, so a very long absence ends at the maximum instead of
        // overflowing.
        if (gained >= kMaxLives - s.lives) {
            return {kMaxLives, std::nullopt};
        }
        s.lives += static_cast<int>(gained);
        s.nextLifeAt = next + gained * kRecoverySeconds;  // keeps the part of an interval
    }
    return s;
}

void LivesService::change(State next) {
    // Keeps repeated looks at an unchanged count from writing to the file.
    if (next == state_) {
        return;
    }
    state_ = next;
    persist();
}

void LivesService::refresh(int64_t t) {
    const State next = caughtUp(state_, t);
    // Needed only when nothing changed, since change() would then return without saving; a changed
    // state is written by change() itself.
    if (unsaved_ && next == state_) {
        persist();  // a save that a lock or a full disk refused earlier
    }
    change(next);
}

std::string LivesService::livesText() {
    return std::to_string(lives());
}

int LivesService::lives() {
    refresh(now());
    return state_.lives;
}

void LivesService::consumeLife() {
    const int64_t t = now();
    refresh(t);
    if (state_.lives <= 0) {
        return;
    }
    State s = state_;
    --s.lives;
    // Only the drop from the maximum starts a timer. Going from 3 to 2 at 1000 sets it to 1600,
    // and a second loss at 1300 leaves it at 1600.
    if (!s.nextLifeAt) {
        s.nextLifeAt = t + kRecoverySeconds;
    }
    change(s);
}

void LivesService::giveLife() {
    refresh(now());
    if (state_.lives >= kMaxLives) {
        return;
    }
    State s = state_;
    ++s.lives;
    // Below the maximum the running timer is kept, so a gift does not delay the next life.
    if (s.lives == kMaxLives) {
        s.nextLifeAt.reset();
    }
    change(s);
}

void LivesService::fillLives() {
    // No refresh first, because the result does not depend on the time.
    change({kMaxLives, std::nullopt});
}

void LivesService::setLives(int lives) {
    const int64_t t = now();
    refresh(t);
    State s = state_;
    s.lives = std::clamp(lives, 0, kMaxLives);
    if (s.lives == kMaxLives) {
        s.nextLifeAt.reset();
    } else if (!s.nextLifeAt) {
        s.nextLifeAt = t + kRecoverySeconds;
    }
    change(s);
}

int64_t LivesService::secondsToNextLife() {
    // One reading serves both steps. refresh() leaves the due time 1 to 600 seconds after t, while
    // a second reading could already have passed it.
    const int64_t t = now();
    refresh(t);
    return state_.nextLifeAt ? *state_.nextLifeAt - t : 0;
}

std::string LivesService::timeToNextLifeText() {
    // Has to come before the count is read, because this call refreshes it.
    const int64_t left = secondsToNextLife();
    if (state_.lives >= kMaxLives) {
        return "Full";
    }
    char text[32];
    // The seconds are padded to two digits: 65 gives "1:05".
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(left / 60),
                  static_cast<long long>(left % 60));
    return text;
}

}  // namespace fg
