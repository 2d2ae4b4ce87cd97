#pragma once
// SQLite's fault hook for tests: a file layer over the system's that makes the disk fail the
// way a real one does (full, unreadable, unwritable). While a FaultyVfs lives it is SQLite's
// default, so the code under test opens its files through it without knowing.

#include <atomic>

struct sqlite3_vfs;

namespace fg::test {

class FaultyVfs {
public:
    enum class Fault {
        None,
        /// Writes that would make a file longer fail with "database or disk is full";
        /// writes within a file's current size go through, as on a real full disk.
        DiskFull,
        /// Every read of the main database file fails with an I/O error.
        ReadError,
        /// Every write fails with an I/O error.
        WriteError,
    };

    explicit FaultyVfs(Fault fault);
    ~FaultyVfs();
    FaultyVfs(const FaultyVfs&) = delete;
    FaultyVfs& operator=(const FaultyVfs&) = delete;

    void setFault(Fault fault) { fault_ = fault; }
    Fault fault() const { return fault_; }
    /// How many calls were failed so far.
    int failures() const { return failures_; }
    void countFailure() { ++failures_; }

private:
    std::atomic<Fault> fault_;
    std::atomic<int> failures_{0};
    sqlite3_vfs* vfs_ = nullptr;
};

}  // namespace fg::test
