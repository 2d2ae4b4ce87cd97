#pragma once
// The lives service: entering or restarting a farm level costs a life, lives come back one
// at a time on the wall clock, and the count and its recovery timer outlive the process.
//
// At most kMaxLives lives; while below it, one life returns every kRecoverySeconds of wall
// time, counted from the moment the count first dropped below the maximum. The state is
// kept in its own table of the progress store's SQLite file (after the store has opened
// it), written on every change.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace fg {

class Log;

class LivesService {
public:
    /// Wall-clock time in Unix seconds.
    using Clock = std::function<int64_t()>;

    static constexpr int kMaxLives = 3;
    static constexpr int64_t kRecoverySeconds = 600;
    /// The latest wall-clock time the service believes (the end of year 9999); later
    /// readings, and jumps beyond it, are taken as this.
    static constexpr int64_t kLatestTime = 253402300799;

    /// A memory-only service with full lives; `clock` defaults to the system clock.
    explicit LivesService(Clock clock = {});
    ~LivesService();
    LivesService(const LivesService&) = delete;
    LivesService& operator=(const LivesService&) = delete;

    /// The system's wall clock.
    static int64_t systemClock();

    // --- start-up ------------------------------------------------------------------------
    /// Keeps the state in `file`, the progress store's database, which the store must have
    /// opened first; the state found there (full lives in a file without it) replaces the
    /// one in memory. An empty path keeps the current state in memory only, as does a file
    /// that cannot be used (a warning says why). Messages go to `log` until close().
    /// Returns whether the state is kept in the file.
    bool open(const std::string& file, Log& log);
    /// Stops writing to the file and to the log; the state stays in memory.
    void close();
    bool persistent() const { return db_ != nullptr; }

    // --- the clock -----------------------------------------------------------------------
    void setClock(Clock clock);
    /// Moves the wall clock the service sees by `seconds` (negative goes back); it adds up
    /// across calls and is kept by open() and close(), as the real clock would be.
    void advanceClock(int64_t seconds);
    /// The wall clock as the service sees it, within 0 .. kLatestTime.
    int64_t now() const;

    // --- what the game uses --------------------------------------------------------------
    /// The number of lives as decimal text.
    std::string livesText();
    /// One life fewer; nothing at 0 (callers check the count first).
    void consumeLife();
    /// One life more, up to the maximum.
    void giveLife();
    /// The maximum number of lives.
    void fillLives();
    /// "m:ss" until the next life comes back ("10:00" just after a drop), "Full" at the
    /// maximum.
    std::string timeToNextLifeText();

    // --- automation ----------------------------------------------------------------------
    int lives();
    /// Sets the count, clamped to 0 .. kMaxLives; below the maximum a timer already running
    /// keeps running, otherwise one starts now.
    void setLives(int lives);
    /// Seconds until the next life comes back, 1 .. kRecoverySeconds; 0 at the maximum.
    int64_t secondsToNextLife();

private:
    struct State {
        int lives = kMaxLives;
        std::optional<int64_t> nextLifeAt;  // set exactly while below the maximum
        bool operator==(const State&) const = default;
    };

    /// Brings the state up to the clock reading `t`: lives that have come back since, a
    /// timer re-based after the clock went back. Writes it when it changed.
    void refresh(int64_t t);
    /// Applies `next` and writes it when it differs from the current state.
    void change(State next);
    State caughtUp(State s, int64_t t) const;
    bool loadOrCreate();
    void persist();
    void closeDb();
    void warn(const std::string& line) const;

    Clock clock_;
    int64_t offset_ = 0;
    State state_;
    std::string path_;
    Log* log_ = nullptr;
    sqlite3* db_ = nullptr;
    bool unsaved_ = false;  // the file is behind the state in memory: retried on every look
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
};

}  // namespace fg
