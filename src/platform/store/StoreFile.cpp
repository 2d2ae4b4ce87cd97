#include "platform/store/StoreFile.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/store/Store.h"

namespace fg {

namespace {

namespace fs = std::filesystem;

// The file records its layout in PRAGMA user_version. A later layout bumps this and
// migrates older files when it opens them; a file newer than this build is left alone.
constexpr int kSchemaVersion = 1;
constexpr const char* kCreateTableSql =
    "CREATE TABLE IF NOT EXISTS progress(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, "
    "value) WITHOUT ROWID;";
constexpr std::string_view kTypeInt = "int";
constexpr std::string_view kTypeString = "string";
// At start-up a frame may wait a little for another game process in the middle of its
// commit; a lock held longer than this is someone else's for good.
constexpr int kOpenBusyTimeoutMs = 200;
// A save edited by hand can hold many bad rows; the log names the first few.
constexpr int kMaxRowWarnings = 10;
constexpr char kHeader[] = "SQLite format 3";  // 16 bytes with its terminating zero

// SQLite keeps uncheckpointed commits and locks beside the main file; a moved file takes
// them along so it can still be opened as it was.
constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};

bool pathExists(const std::string& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// Size of a regular file, 0 when it is absent or cannot be looked at.
uintmax_t sizeOf(const std::string& p) {
    std::error_code ec;
    uintmax_t n = fs::file_size(p, ec);
    return ec ? 0 : n;
}

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// A path as an SQLite URI, so that a name holding '?' or '%' still names the same file.
std::string uriFor(const std::string& path, const char* query) {
    std::string uri = "file:";
    const char* hex = "0123456789abcdef";
    for (unsigned char ch : fs::absolute(path).string()) {
        if (ch == '%' || ch == '?' || ch == '#' || ch <= ' ' || ch >= 0x7f) {
            uri += '%';
            uri += hex[ch >> 4];
            uri += hex[ch & 15];
        } else {
            uri += static_cast<char>(ch);
        }
    }
    return *query ? uri + "?" + query : uri;
}

void setFlag(sqlite3* db, int option, int value) {
    sqlite3_db_config(db, option, value, nullptr);
}

}  // namespace

std::string StoreFile::describe(sqlite3* db) {
    if (!db) {
        return "out of memory";
    }
    std::string why = sqlite3_errmsg(db);
    // "disk I/O error" alone does not tell a full disk from a broken one.
    const int primary = sqlite3_extended_errcode(db) & 0xff;
    const int sys = sqlite3_system_errno(db);
    // An I/O error on a file that is open is never a missing file: that errno is stale.
    const bool stale = primary == SQLITE_IOERR && sys == ENOENT;
    if (sys != 0 && !stale &&
        (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_FULL ||
         primary == SQLITE_READONLY)) {
        why += std::string(": ") + std::strerror(sys);
    }
    return why;
}

namespace {

// One connection, closed whatever way a check leaves.
struct Connection {
    sqlite3* db = nullptr;
    ~Connection() { sqlite3_close(db); }
    sqlite3* release() { return std::exchange(db, nullptr); }
    std::string errmsg() const { return StoreFile::describe(db); }
};

// A statement, finalized whatever way a check leaves.
struct Statement {
    sqlite3_stmt* st = nullptr;
    ~Statement() { sqlite3_finalize(st); }
};

}  // namespace

StoreFile::StoreFile(std::string path) : path_(std::move(path)) {}

StoreFile::Verdict StoreFile::classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_OK:
        case SQLITE_ROW:
        case SQLITE_DONE:
            return Verdict::Ok;
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
            return Verdict::Damaged;
        default:
            // Full disk, I/O, permissions, locks, descriptors, memory: the machine's trouble.
            return Verdict::Trouble;
    }
}

StoreFile::Finding StoreFile::read(Contents& out) {
    out = Contents{};
    // A rollback journal beside an empty file is what a kill while the file was made leaves:
    // it holds the nothing that was there before. A write-ahead log holds commits.
    const bool hasWal = sizeOf(path_ + "-wal") > 0;
    const bool hasLog = hasWal || pathExists(path_ + "-journal");
    if (!pathExists(path_)) {
        if (hasWal) {
            // SQLite deletes a log it finds beside a missing or empty file.
            return {Verdict::Damaged, "is missing, but its write-ahead log is still there"};
        }
        out.fresh = true;
        return {};
    }
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return {Verdict::Trouble, std::strerror(errno)};
    }
    // The 100 bytes of the file's header, of which a short file has fewer.
    unsigned char header[100] = {};
    const ssize_t got = ::pread(fd, header, sizeof header, 0);
    const int readErrno = errno;
    ::close(fd);
    const char* head = reinterpret_cast<const char*>(header);
    if (got < 0) {
        return {Verdict::Trouble, std::strerror(readErrno)};
    }
    if (got == 0) {
        if (hasWal) {
            return {Verdict::Damaged, "is empty, but its write-ahead log is still there"};
        }
        out.fresh = true;
        return {};
    }
    if (static_cast<size_t>(got) < sizeof kHeader ||
        std::memcmp(head, kHeader, sizeof kHeader) != 0) {
        return {Verdict::Damaged, "file is not a database (it does not begin as one)"};
    }
    // Text encoding 1 to 3 (0 before the first table): SQLite reads another value as UTF-8
    // at first and refuses the file's own commits later, when it reads its schema again.
    const uint32_t encoding =
        static_cast<uint32_t>(header[56]) << 24 | header[57] << 16 | header[58] << 8 | header[59];
    if (got == static_cast<ssize_t>(sizeof header) && encoding > 3) {
        return {Verdict::Damaged, "file is malformed (its header names text encoding " +
                                      std::to_string(encoding) + ")"};
    }

    // Reading must not change what may turn out to be a damaged file that is moved aside as
    // it was: a read-only connection never writes the file or its log (nor folds the log in
    // when it closes), and a file without log or index is read as it stands, making neither.
    // An index it finds it may rebuild: that is SQLite's cache of the log, not progress.
    // (Reading with the index left read-only can spin for seconds on a log a kill cut short.)
    const char* query = pathExists(path_ + "-shm") || hasLog ? "" : "immutable=1";
    Finding f = readWith(query, out);
    if (f.verdict == Verdict::Trouble && lastCode_ == SQLITE_READONLY_ROLLBACK) {
        // A commit of a file without write-ahead logging was cut short: only a connection
        // that may write can roll it back, which is how SQLite keeps such a file whole.
        Connection rw;
        if (sqlite3_open_v2(path_.c_str(), &rw.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                            nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(rw.db, kOpenBusyTimeoutMs);
            sqlite3_exec(rw.db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        }
        sqlite3_close(rw.release());
        f = readWith(query, out);
    }
    if (f.verdict != Verdict::Trouble) {
        return f;
    }
    // The machine stands in the way (the log or its index belong to another user, a lock,
    // no descriptors): read the main file alone, as it was at its last checkpoint.
    Contents fallback;
    if (readWith("immutable=1", fallback).verdict == Verdict::Ok && !fallback.fresh) {
        out = std::move(fallback);
        out.withoutLog = sizeOf(path_ + "-wal") > 0;
    }
    return f;
}

StoreFile::Finding StoreFile::readWith(const char* query, Contents& out) {
    out = Contents{};
    lastCode_ = SQLITE_OK;
    Connection c;
    int rc = sqlite3_open_v2(uriFor(path_, query).c_str(), &c.db,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI, nullptr);
    // Whatever this connection finds, closing it must not fold a log into the file.
    if (c.db) {
        sqlite3_extended_result_codes(c.db, 1);
        setFlag(c.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1);
        sqlite3_busy_timeout(c.db, kOpenBusyTimeoutMs);
    }
    auto failed = [&](int code, std::string why) {
        lastCode_ = code;
        out = Contents{};
        const Verdict v = classify(code);
        return Finding{v == Verdict::Ok ? Verdict::Trouble : v, std::move(why)};
    };
    if (rc != SQLITE_OK) {
        return failed(rc, c.errmsg());
    }
    // The first column of the first row of `sql` as text, empty when there is no row.
    std::string text;
    auto ask = [&](const char* sql) {
        Statement s;
        int r = sqlite3_prepare_v2(c.db, sql, -1, &s.st, nullptr);
        if (r == SQLITE_OK) {
            r = sqlite3_step(s.st);
            if (r == SQLITE_ROW) {
                const unsigned char* t = sqlite3_column_text(s.st, 0);
                text = t ? reinterpret_cast<const char*>(t) : "";
                r = SQLITE_OK;
            } else if (r == SQLITE_DONE) {
                text.clear();
                r = SQLITE_OK;
            }
        }
        return r;
    };

    if ((rc = ask("PRAGMA user_version")) != SQLITE_OK) {
        return failed(rc, c.errmsg());
    }
    const int version = std::atoi(text.c_str());
    if (version > kSchemaVersion) {
        // Not damage: the player may go back to that version, and its progress must still
        // be here then.
        out = Contents{};
        return {Verdict::Trouble, "saved by a newer version of the game: format " + text +
                                      ", this one reads up to " + std::to_string(kSchemaVersion)};
    }
    if (version < 0) {
        return failed(SQLITE_CORRUPT, "has an unknown format " + text);
    }
    // The full check: the quick one misses keys out of order, and a write into such a table
    // makes a second row of a key, so that a commit seems lost.
    if ((rc = ask("PRAGMA integrity_check(1)")) != SQLITE_OK) {
        return failed(rc, c.errmsg());
    }
    if (text != "ok") {
        // The check reports on several lines; the log keeps one line per event.
        std::replace(text.begin(), text.end(), '\n', ' ');
        return failed(SQLITE_CORRUPT, "failed its integrity check (" + text + ")");
    }
    if ((rc = ask("SELECT count(*) FROM sqlite_master")) != SQLITE_OK) {
        return failed(rc, c.errmsg());
    }
    if (version == 0) {
        if (text == "0") {
            out.fresh = true;
            return {};
        }
        return failed(SQLITE_CORRUPT, "holds another program's tables, not game progress");
    }

    {
        Statement s;
        rc = sqlite3_prepare_v2(c.db,
                                "SELECT c.name FROM sqlite_master t, pragma_table_info(t.name) c"
                                " WHERE t.type = 'table' AND t.name = 'progress'",
                                -1, &s.st, nullptr);
        bool key = false, type = false, value = false;
        int columns = 0;
        const bool prepared = rc == SQLITE_OK;
        while (prepared && (rc = sqlite3_step(s.st)) == SQLITE_ROW) {
            std::string_view col = reinterpret_cast<const char*>(sqlite3_column_text(s.st, 0));
            key |= col == "key";
            type |= col == "type";
            value |= col == "value";
            ++columns;
        }
        if (rc != SQLITE_DONE) {
            return failed(rc, c.errmsg());
        }
        if (!(key && type && value && columns == 3)) {
            return failed(SQLITE_CORRUPT, "has no progress table with columns key, type, value");
        }
    }

    Statement s;
    rc = sqlite3_prepare_v2(c.db, "SELECT key, type, value FROM progress", -1, &s.st, nullptr);
    const bool prepared = rc == SQLITE_OK;
    int skipped = 0;
    auto warnRow = [&](std::string_view key, const std::string& why) {
        if (++skipped <= kMaxRowWarnings) {
            out.notes.push_back("progress: " + path_ + ": skipped key '" + std::string(key) +
                                "': " + why);
        }
    };
    while (prepared && (rc = sqlite3_step(s.st)) == SQLITE_ROW) {
        std::string_view key(reinterpret_cast<const char*>(sqlite3_column_text(s.st, 0)),
                             static_cast<size_t>(sqlite3_column_bytes(s.st, 0)));
        const unsigned char* typeText = sqlite3_column_text(s.st, 1);
        std::string_view type =
            typeText ? reinterpret_cast<const char*>(typeText) : std::string_view{};
        const int valueType = sqlite3_column_type(s.st, 2);
        Row row;
        row.key.assign(key);
        if (type == kTypeInt) {
            if (valueType != SQLITE_INTEGER) {
                warnRow(key, "int value is not stored as an integer");
                continue;
            }
            const sqlite3_int64 v = sqlite3_column_int64(s.st, 2);
            if (v < INT32_MIN || v > INT32_MAX) {
                warnRow(key, "int value " + std::to_string(v) + " is outside 32 bits");
                continue;
            }
            row.number = static_cast<int32_t>(v);
        } else if (type == kTypeString) {
            if (valueType != SQLITE_TEXT) {
                warnRow(key, "string value is not stored as text");
                continue;
            }
            row.isString = true;
            row.text.assign(reinterpret_cast<const char*>(sqlite3_column_text(s.st, 2)),
                            static_cast<size_t>(sqlite3_column_bytes(s.st, 2)));
        } else {
            warnRow(key, "type '" + std::string(type) + "' is neither int nor string");
            continue;
        }
        out.rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) {
        return failed(rc, c.errmsg());
    }
    if (skipped > kMaxRowWarnings) {
        out.notes.push_back("progress: " + path_ + ": skipped " +
                            std::to_string(skipped - kMaxRowWarnings) + " more bad rows");
    }
    return {};
}

bool StoreFile::moveAside(std::string& dest, std::string& error) const {
    const std::string base = path_ + ".broken-" + timestamp();
    std::string target = base;
    for (int n = 2; pathExists(target) || pathExists(target + "-wal"); ++n) {
        target = base + "-" + std::to_string(n);
    }
    dest.clear();
    std::error_code ec;
    if (pathExists(path_)) {
        fs::rename(path_, target, ec);
        if (ec) {
            error = ec.message();
            return false;
        }
        dest = target;
    }
    for (const char* side : kSideFiles) {
        const std::string from = path_ + side;
        if (!pathExists(from)) {
            continue;
        }
        fs::rename(from, target + side, ec);
        // A stale -wal left beside the new file would be replayed into it: it must go.
        if (ec && !fs::remove(from, ec)) {
            error = "cannot move " + from + ": " + ec.message();
            return false;
        }
        if (dest.empty() && !ec) {
            dest = target + side;
        }
    }
    return true;
}

StoreFile::Finding StoreFile::openWriter(bool fresh, sqlite3*& db,
                                         std::vector<std::string>& notes) const {
    db = nullptr;
    Connection c;
    // The store lives on the game thread alone, so SQLite need not lock per call.
    const int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (fresh ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(path_.c_str(), &c.db, flags, nullptr);
    if (c.db) {
        sqlite3_extended_result_codes(c.db, 1);
        // Until one commit has gone through, closing must leave the file as it was found.
        setFlag(c.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1);
        sqlite3_busy_timeout(c.db, kOpenBusyTimeoutMs);
    }
    if (rc != SQLITE_OK) {
        return {Verdict::Trouble, c.errmsg()};
    }
    if (sqlite3_db_readonly(c.db, "main") == 1) {
        // SQLite falls back to reading a file it may not write; say why it may not.
        std::string why = "it cannot be written";
        if (::access(path_.c_str(), W_OK) != 0) {
            why += std::string(": ") + std::strerror(errno);
        }
        return {Verdict::Trouble, why};
    }
    auto exec = [&](const char* sql) {
        rc = sqlite3_exec(c.db, sql, nullptr, nullptr, nullptr);
        return rc == SQLITE_OK;
    };
    auto trouble = [&] {
        std::string why = c.errmsg();
        if (!sqlite3_get_autocommit(c.db)) {
            sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        return Finding{Verdict::Trouble, why};
    };
    {
        Statement s;
        const std::string journal = storeJournalMode();
        const std::string sql = "PRAGMA journal_mode = " + journal;
        rc = sqlite3_prepare_v2(c.db, sql.c_str(), -1, &s.st, nullptr);
        if (rc == SQLITE_OK && (rc = sqlite3_step(s.st)) == SQLITE_ROW) {
            const unsigned char* mode = sqlite3_column_text(s.st, 0);
            std::string m = mode ? reinterpret_cast<const char*>(mode) : "";
            if (m != journal) {
                notes.push_back("progress: " + path_ + ": cannot use write-ahead logging (" + m +
                                " journal instead); commits will be slower");
            }
            rc = SQLITE_OK;
        }
        if (rc != SQLITE_OK) {
            return trouble();
        }
    }
    if (!exec("PRAGMA synchronous = NORMAL")) {
        return trouble();
    }
    // One real commit now: a file, log or index this run cannot write shows here, not at
    // the first frame that has something to save. For a fresh file it makes the table,
    // with its version in the same transaction: a kill here leaves an empty file, never a
    // table without its version that would look foreign next time.
    const std::string version = "PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";";
    if (!exec("BEGIN IMMEDIATE") || (fresh && !exec(kCreateTableSql)) || !exec(version.c_str()) ||
        !exec("COMMIT")) {
        return trouble();
    }
    setFlag(c.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0);
    db = c.release();
    return {};
}

}  // namespace fg
