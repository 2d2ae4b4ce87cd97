#pragma once
// The save file behind the progress store, as found on disk at start-up. It tells a damaged
// file (SQLite says it is no database, or corrupt, or it fails its integrity check: moved
// aside whole, byte for byte) from trouble with the machine (a full disk, I/O errors, another
// user's file, a lock, no descriptors left: the file stays where it is and is read as far as
// it can be), and it finds out at open, with one real write, whether the file can be saved.

#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;

namespace fg {

class StoreFile {
public:
    enum class Verdict {
        Ok,
        Damaged,  // the file itself is at fault: move it aside
        Trouble,  // the machine refuses: leave the file alone and try again next start
    };
    struct Finding {
        Verdict verdict = Verdict::Ok;
        std::string reason;  // empty when Ok
    };

    struct Row {
        std::string key;
        bool isString = false;
        int32_t number = 0;
        std::string text;
    };
    struct Contents {
        std::vector<Row> rows;
        /// Problems worth a warning that did not stop the file from loading (bad rows).
        std::vector<std::string> notes;
        /// Nothing in the file yet: it is made into a store by the writer.
        bool fresh = false;
        /// Read without its write-ahead log, so its latest commits may be missing.
        bool withoutLog = false;
    };

    explicit StoreFile(std::string path);
    const std::string& path() const { return path_; }

    /// Reads and checks the file without writing to it, its -wal or its main pages.
    /// Damaged and Trouble leave `out` empty, except that Trouble may still have read the
    /// rows (a file read past its lock or without its log): `out.rows` then holds them.
    Finding read(Contents& out);

    /// Moves the file and its -wal, -shm and -journal to a free "<file>.broken-<time>[-N]"
    /// name beside it. `dest` is the new name of the file.
    bool moveAside(std::string& dest, std::string& error) const;

    /// Opens the connection that commits: sets up the write-ahead log, makes the table of
    /// a fresh file and proves with one commit that the file, its -wal and -shm can be
    /// written. On Ok `db` is open and owned by the caller; otherwise it is closed.
    Finding openWriter(bool fresh, sqlite3*& db, std::vector<std::string>& notes) const;

    /// What an SQLite result code says about the file.
    static Verdict classify(int rc);
    /// The last error of `db` in words, with the system's reason when there is one.
    static std::string describe(sqlite3* db);

private:
    /// Reads the file through a read-only connection opened with the URI `query`.
    Finding readWith(const char* query, Contents& out);

    std::string path_;
    int lastCode_ = 0;  // the SQLite result behind the last Trouble or Damaged of readWith
};

}  // namespace fg
