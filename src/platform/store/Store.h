#pragma once
// The progress store: key -> 32-bit integer or string, read from memory, with the keys
// changed during a frame committed to an SQLite file in one transaction at the end of the
// frame. A damaged file is moved aside whole and the game starts fresh; a file the machine
// will not let the game write (full disk, another user's file, a lock, no descriptors) stays
// where it is, is read as far as it can be, and the run keeps its changes in memory.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fg {

class Log;

/// The journal SQLite keeps beside the save file ("wal", or "delete" in the browser, whose
/// file systems cannot share one write-ahead log's index between two connections; the
/// rollback journal is as safe, only slower). The lives service uses the same.
const char* storeJournalMode();

class Store {
public:
    struct Entry {
        std::string key;
        bool isString = false;
        int32_t intValue = 0;
        std::string stringValue;
    };

    Store();
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    /// Opens (or creates) the store in `folder`; an empty folder keeps it in memory.
    /// Problems are logged on `log`; the store is always usable afterwards. Returns
    /// whether the store is backed by a file.
    bool open(const std::string& folder, Log& log);
    /// Commits what is pending and closes the file; the values stay readable in memory.
    void close();

    void setInt(std::string_view key, int32_t value);
    /// The stored integer, or `def` when the key is absent or holds a string.
    int32_t getInt(std::string_view key, int32_t def = 0) const;
    void setString(std::string_view key, std::string_view value);
    /// The stored string, or `def` when the key is absent or holds an integer.
    std::string getString(std::string_view key, std::string_view def = {}) const;
    bool hasKey(std::string_view key) const;

    /// Writes the keys changed since the last commit in one transaction; nothing when
    /// nothing changed. Called by the engine at the end of every frame.
    void commit();
    size_t pendingCount() const;
    /// Every key with its value, sorted by key.
    std::vector<Entry> entries() const;
    /// Whether values reach a file (false after a failed open: memory only).
    bool persistent() const;
    /// The SQLite file, empty when memory only.
    const std::string& path() const;

    /// What the last open found, for the notice a player sees in the window; commits that
    /// keep failing afterwards (a disk that fills up) turn `saving` off until one succeeds.
    struct Condition {
        /// Changes reach the file (false: they are kept in memory only for this run).
        bool saving = false;
        /// The progress was read from a save this run cannot write; it is still there, as
        /// it was, for the next start.
        bool readOnly = false;
        /// The save folder the store was opened in.
        std::string folder;
        /// Why progress cannot be saved (or was not read), empty when it can.
        std::string problem;
        /// The copy a damaged save was moved to, empty when none was moved.
        std::string movedAsideTo;
    };
    const Condition& condition() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace fg
