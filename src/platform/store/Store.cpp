#include "platform/store/Store.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "platform/core/Log.h"

namespace fg {

const char* storeJournalMode() {
#ifdef __EMSCRIPTEN__
    return "delete";
#else
    return "wal";
#endif
}

namespace {

namespace fs = std::filesystem;

// The file records its layout in PRAGMA user_version. A later layout bumps this and
// migrates older files when it opens them; a file newer than this build is left alone.
constexpr int kSchemaVersion = 1;
constexpr const char* kFileName = "progress.db";
constexpr const char* kCreateTableSql =
    "CREATE TABLE progress(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) "
    "WITHOUT ROWID;";
constexpr std::string_view kTypeInt = "int";
constexpr std::string_view kTypeString = "string";
// Rides out another game process in the middle of its commit without freezing a frame
// for long when something holds the file for good.
constexpr int kBusyTimeoutMs = 200;
// A save edited by hand can hold many bad rows; the log names the first few.
constexpr int kMaxRowWarnings = 10;

struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept {
        return std::hash<std::string_view>{}(s);
    }
};

struct Value {
    std::string text;
    int32_t number = 0;
    bool isString = false;
    bool pending = false;
};

// Map nodes never move and keys are never erased, so the pending list can point at them.
using Map = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;
using Node = Map::value_type;

enum class OpenStatus { Ok, Broken, Unavailable };

struct OpenResult {
    OpenStatus status = OpenStatus::Ok;
    std::string reason;
};

bool isBusy(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool pathExists(const std::string& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// SQLite keeps uncheckpointed commits and locks beside the main file; a moved file takes
// them along so it can still be opened as it was.
constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};

// Moves `file` and its side files to a free "<file>.broken-<time>[-N]" name.
bool moveAside(const std::string& file, std::string& dest, std::string& error) {
    const std::string base = file + ".broken-" + timestamp();
    dest = base;
    for (int n = 2; pathExists(dest) || pathExists(dest + "-wal"); ++n) {
        dest = base + "-" + std::to_string(n);
    }
    std::error_code ec;
    fs::rename(file, dest, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    for (const char* side : kSideFiles) {
        const std::string from = file + side;
        if (!pathExists(from)) {
            continue;
        }
        fs::rename(from, dest + side, ec);
        // A stale -wal left beside the new file would be replayed into it: it must go.
        if (ec && !fs::remove(from, ec)) {
            error = "cannot move " + from + ": " + ec.message();
            return false;
        }
    }
    return true;
}

}  // namespace

struct Store::Impl {
    Map values;
    std::vector<Node*> pending;
    sqlite3* db = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* end = nullptr;
    sqlite3_stmt* rollback = nullptr;
    std::string path;
    Log* log = nullptr;
    // Set while commits fail, so a full disk logs once rather than every frame.
    bool commitFailing = false;
    // Problems found while opening (bad rows, no WAL), logged once the file is accepted.
    std::vector<std::string> notes;
    Condition condition;

    ~Impl() { closeDb(); }

    Node* find(std::string_view key) {
        auto it = values.find(key);
        return it == values.end() ? nullptr : &*it;
    }
    const Value* findValue(std::string_view key) const {
        auto it = values.find(key);
        return it == values.end() ? nullptr : &it->second;
    }
    Node& insert(std::string_view key) { return *values.try_emplace(std::string(key)).first; }

    void markPending(Node& node) {
        if (!node.second.pending) {
            node.second.pending = true;
            pending.push_back(&node);
        }
    }

    void clearPending() {
        for (Node* n : pending) {
            n->second.pending = false;
        }
        pending.clear();
    }

    void closeDb() {
        for (sqlite3_stmt** s : {&begin, &upsert, &end, &rollback}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (db) {
            sqlite3_close(db);
            db = nullptr;
        }
    }

    std::string errmsg() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

    // Runs `sql`; on failure classifies the file and fills `out`.
    bool exec(const char* sql, OpenResult& out) {
        char* msg = nullptr;
        int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
        if (rc == SQLITE_OK) {
            return true;
        }
        out.status = isBusy(rc) ? OpenStatus::Unavailable : OpenStatus::Broken;
        out.reason = msg ? msg : sqlite3_errstr(rc);
        sqlite3_free(msg);
        return false;
    }

    // Reads the first column of the first row of `sql` as text (empty when no row).
    bool queryText(const char* sql, std::string& result, OpenResult& out) {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(st);
            if (rc == SQLITE_ROW) {
                const unsigned char* t = sqlite3_column_text(st, 0);
                result = t ? reinterpret_cast<const char*>(t) : "";
                rc = SQLITE_OK;
            } else if (rc == SQLITE_DONE) {
                result.clear();
                rc = SQLITE_OK;
            }
        }
        if (rc != SQLITE_OK) {
            out.status = isBusy(rc) ? OpenStatus::Unavailable : OpenStatus::Broken;
            out.reason = errmsg();
        }
        sqlite3_finalize(st);
        return rc == SQLITE_OK;
    }

    bool hasOurTable(OpenResult& out) {
        sqlite3_stmt* st = nullptr;
        int rc =
            sqlite3_prepare_v2(db,
                               "SELECT c.name FROM sqlite_master t, pragma_table_info(t.name) c"
                               " WHERE t.type = 'table' AND t.name = 'progress'",
                               -1, &st, nullptr);
        bool key = false, type = false, value = false;
        int columns = 0;
        const bool prepared = rc == SQLITE_OK;
        while (prepared && (rc = sqlite3_step(st)) == SQLITE_ROW) {
            std::string_view name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            key |= name == "key";
            type |= name == "type";
            value |= name == "value";
            ++columns;
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) {
            out.status = isBusy(rc) ? OpenStatus::Unavailable : OpenStatus::Broken;
            out.reason = errmsg();
            return false;
        }
        return key && type && value && columns == 3;
    }

    void warnRow(std::string_view key, const std::string& why, int& skipped) {
        if (++skipped <= kMaxRowWarnings) {
            notes.push_back("progress: " + path + ": skipped key '" + std::string(key) +
                            "': " + why);
        }
    }

    bool load(OpenResult& out) {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM progress", -1, &st, nullptr);
        int skipped = 0;
        const bool prepared = rc == SQLITE_OK;
        while (prepared && (rc = sqlite3_step(st)) == SQLITE_ROW) {
            std::string_view key(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                                 static_cast<size_t>(sqlite3_column_bytes(st, 0)));
            const unsigned char* typeText = sqlite3_column_text(st, 1);
            std::string_view type =
                typeText ? reinterpret_cast<const char*>(typeText) : std::string_view{};
            int valueType = sqlite3_column_type(st, 2);
            if (type == kTypeInt) {
                if (valueType != SQLITE_INTEGER) {
                    warnRow(key, "int value is not stored as an integer", skipped);
                    continue;
                }
                sqlite3_int64 v = sqlite3_column_int64(st, 2);
                if (v < INT32_MIN || v > INT32_MAX) {
                    warnRow(key, "int value " + std::to_string(v) + " is outside 32 bits", skipped);
                    continue;
                }
                Value& slot = insert(key).second;
                slot.isString = false;
                slot.number = static_cast<int32_t>(v);
            } else if (type == kTypeString) {
                if (valueType != SQLITE_TEXT) {
                    warnRow(key, "string value is not stored as text", skipped);
                    continue;
                }
                const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
                Value& slot = insert(key).second;
                slot.isString = true;
                slot.text.assign(t, static_cast<size_t>(sqlite3_column_bytes(st, 2)));
            } else {
                warnRow(key, "type '" + std::string(type) + "' is neither int nor string", skipped);
            }
        }
        sqlite3_finalize(st);
        if (skipped > kMaxRowWarnings) {
            notes.push_back("progress: " + path + ": skipped " +
                            std::to_string(skipped - kMaxRowWarnings) + " more bad rows");
        }
        if (rc != SQLITE_DONE) {
            out.status = isBusy(rc) ? OpenStatus::Unavailable : OpenStatus::Broken;
            out.reason = errmsg();
            values.clear();
            notes.clear();
            return false;
        }
        return true;
    }

    bool prepare(const char* sql, sqlite3_stmt*& st, OpenResult& out) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) == SQLITE_OK) {
            return true;
        }
        out.status = OpenStatus::Unavailable;
        out.reason = errmsg();
        return false;
    }

    // Opens `file` as our store and loads it. On failure the connection is closed and the
    // result says whether the file itself is at fault (Broken: move it aside) or only
    // cannot be used now (Unavailable: leave it alone).
    OpenResult openFile(const std::string& file) {
        OpenResult out;
        bool existed = pathExists(file);
        path = file;
        // The store lives on the game thread alone, so SQLite need not lock per call.
        int rc = sqlite3_open_v2(file.c_str(), &db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        if (rc == SQLITE_OK && validateAndLoad(out)) {
            return out;
        }
        if (rc != SQLITE_OK) {
            out.status = existed && !isBusy(rc) ? OpenStatus::Broken : OpenStatus::Unavailable;
            out.reason = errmsg();
        }
        closeDb();
        values.clear();
        notes.clear();
        path.clear();
        return out;
    }

    bool validateAndLoad(OpenResult& out) {
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        // Closing the last connection deletes the -wal file; until the file is known to be
        // ours, that could destroy the only copy of what a broken save still holds.
        keepWal(true);
        if (sqlite3_db_readonly(db, "main") == 1) {
            out.status = OpenStatus::Unavailable;
            out.reason = "the file is read-only";
            return false;
        }
        std::string text;
        if (!queryText("PRAGMA user_version", text, out)) {
            return false;
        }
        const int version = std::atoi(text.c_str());
        if (version > kSchemaVersion) {
            out.status = OpenStatus::Broken;
            out.reason = "was written by a newer version of the game (format " + text +
                         ", this one reads up to " + std::to_string(kSchemaVersion) + ")";
            return false;
        }
        if (version < 0) {
            out.status = OpenStatus::Broken;
            out.reason = "has an unknown format " + text;
            return false;
        }
        if (!queryText("PRAGMA quick_check(1)", text, out)) {
            return false;
        }
        if (text != "ok") {
            // The check reports on several lines; the log keeps one line per event.
            std::replace(text.begin(), text.end(), '\n', ' ');
            out.status = OpenStatus::Broken;
            out.reason = "failed its integrity check (" + text + ")";
            return false;
        }
        if (!queryText("SELECT count(*) FROM sqlite_master", text, out)) {
            return false;
        }
        const bool fresh = version == 0 && text == "0";
        if (version == 0 && !fresh) {
            out.status = OpenStatus::Broken;
            out.reason = "holds another program's tables, not game progress";
            return false;
        }
        if (!fresh && !hasOurTable(out)) {
            if (out.reason.empty()) {
                out.status = OpenStatus::Broken;
                out.reason = "has no progress table with columns key, type, value";
            }
            return false;
        }
        const std::string journal = storeJournalMode();
        if (!queryText(("PRAGMA journal_mode = " + journal).c_str(), text, out)) {
            return false;
        }
        if (text != journal) {
            notes.push_back("progress: " + path + ": cannot use write-ahead logging (" + text +
                            " journal instead); commits will be slower");
        }
        if (!exec("PRAGMA synchronous = NORMAL", out)) {
            return false;
        }
        if (fresh) {
            // Table and version in one transaction: a kill here leaves an empty file,
            // never a table without its version that would look foreign next time.
            const std::string version =
                "PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";";
            if (!exec("BEGIN IMMEDIATE", out) || !exec(kCreateTableSql, out) ||
                !exec(version.c_str(), out) || !exec("COMMIT", out)) {
                // Nothing was in the file; it is the disk that refuses the write.
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
                out.status = OpenStatus::Unavailable;
                return false;
            }
        } else if (!load(out)) {
            return false;
        }
        if (!prepare("BEGIN IMMEDIATE", begin, out) ||
            !prepare("INSERT OR REPLACE INTO progress(key, type, value) VALUES(?1, ?2, ?3)", upsert,
                     out) ||
            !prepare("COMMIT", end, out) || !prepare("ROLLBACK", rollback, out)) {
            return false;
        }
        keepWal(false);
        return true;
    }

    void keepWal(bool keep) {
        int flag = keep ? 1 : 0;
        sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &flag);
    }

    void commitFailed() {
        if (!commitFailing && log) {
            log->error("progress: commit to " + path + " failed (" + errmsg() +
                       "); keeping the changes to retry next frame");
        }
        commitFailing = true;
    }

    // Some errors (a full disk) end the transaction themselves; others leave it open.
    void rollbackIfOpen() {
        if (!sqlite3_get_autocommit(db)) {
            sqlite3_step(rollback);
            sqlite3_reset(rollback);
        }
    }

    // Pending keys stay pending until a commit succeeds, so a failed frame is retried whole.
    void commit() {
        if (pending.empty()) {
            return;
        }
        if (!db) {
            clearPending();
            return;
        }
        if (sqlite3_step(begin) != SQLITE_DONE) {
            commitFailed();
            sqlite3_reset(begin);
            return;
        }
        sqlite3_reset(begin);
        for (const Node* n : pending) {
            const std::string& key = n->first;
            const Value& v = n->second;
            sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (v.isString) {
                sqlite3_bind_text(upsert, 2, kTypeString.data(),
                                  static_cast<int>(kTypeString.size()), SQLITE_STATIC);
                sqlite3_bind_text(upsert, 3, v.text.data(), static_cast<int>(v.text.size()),
                                  SQLITE_STATIC);
            } else {
                sqlite3_bind_text(upsert, 2, kTypeInt.data(), static_cast<int>(kTypeInt.size()),
                                  SQLITE_STATIC);
                sqlite3_bind_int(upsert, 3, v.number);
            }
            int rc = sqlite3_step(upsert);
            sqlite3_reset(upsert);
            if (rc != SQLITE_DONE) {
                commitFailed();
                sqlite3_clear_bindings(upsert);
                rollbackIfOpen();
                return;
            }
        }
        // The bindings point into map values that later writes may reallocate.
        sqlite3_clear_bindings(upsert);
        int rc = sqlite3_step(end);
        sqlite3_reset(end);
        if (rc != SQLITE_DONE) {
            commitFailed();
            rollbackIfOpen();
            return;
        }
        commitFailing = false;
        clearPending();
    }
};

Store::Store() : impl_(std::make_unique<Impl>()) {}

Store::~Store() {
    close();
}

bool Store::open(const std::string& folder, Log& log) {
    close();
    Impl& m = *impl_;
    m.values.clear();
    m.pending.clear();
    m.notes.clear();
    m.commitFailing = false;
    m.log = &log;
    m.condition = Condition{};
    m.condition.folder = folder;
    if (folder.empty()) {
        m.condition.problem = "no save folder";
        return false;
    }
    const std::string memoryOnly = "; progress is kept in memory only and will not be saved";
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::error_code dirEc;
    if (ec || !fs::is_directory(folder, dirEc)) {
        std::string why = ec ? ec.message() : dirEc ? dirEc.message() : "not a folder";
        log.warn("progress: cannot create the save folder " + folder + " (" + why + ")" +
                 memoryOnly);
        m.condition.problem = "cannot create the save folder (" + why + ")";
        return false;
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        const std::string why = std::strerror(errno);
        log.warn("progress: cannot write to the save folder " + folder + " (" + why + ")" +
                 memoryOnly);
        m.condition.problem = "cannot write to the save folder (" + why + ")";
        return false;
    }
    const std::string file = (fs::path(folder) / kFileName).string();
    OpenResult r = m.openFile(file);
    if (r.status == OpenStatus::Broken) {
        std::string dest, error;
        if (!moveAside(file, dest, error)) {
            log.warn("progress: " + file + " is not a readable store: " + r.reason +
                     ", and it could not be moved aside (" + error + ")" + memoryOnly);
            m.condition.problem =
                "the save is damaged and could not be moved aside (" + error + ")";
            return false;
        }
        m.condition.movedAsideTo = dest;
        log.warn("progress: " + file + " is not a readable store: " + r.reason + "; moved it to " +
                 dest + " and started an empty store");
        r = m.openFile(file);
    }
    if (r.status != OpenStatus::Ok) {
        log.warn("progress: cannot use " + file + " (" + r.reason + ")" + memoryOnly);
        m.condition.problem = "cannot use " + file + " (" + r.reason + ")";
        return false;
    }
    m.condition.saving = true;
    for (const std::string& w : m.notes) {
        log.warn(w);
    }
    m.notes.clear();
    return true;
}

void Store::close() {
    impl_->commit();
    impl_->closeDb();
    impl_->path.clear();
}

void Store::setInt(std::string_view key, int32_t value) {
    Node* n = impl_->find(key);
    if (n && !n->second.isString && n->second.number == value) {
        return;
    }
    if (!n) {
        n = &impl_->insert(key);
    }
    Value& v = n->second;
    v.isString = false;
    v.number = value;
    v.text.clear();
    impl_->markPending(*n);
}

int32_t Store::getInt(std::string_view key, int32_t def) const {
    const Value* v = impl_->findValue(key);
    return v && !v->isString ? v->number : def;
}

void Store::setString(std::string_view key, std::string_view value) {
    Node* n = impl_->find(key);
    if (n && n->second.isString && n->second.text == value) {
        return;
    }
    if (!n) {
        n = &impl_->insert(key);
    }
    Value& v = n->second;
    v.isString = true;
    v.number = 0;
    v.text.assign(value);
    impl_->markPending(*n);
}

std::string Store::getString(std::string_view key, std::string_view def) const {
    const Value* v = impl_->findValue(key);
    return std::string(v && v->isString ? std::string_view(v->text) : def);
}

bool Store::hasKey(std::string_view key) const {
    return impl_->findValue(key) != nullptr;
}

void Store::commit() {
    impl_->commit();
}

size_t Store::pendingCount() const {
    return impl_->pending.size();
}

std::vector<Store::Entry> Store::entries() const {
    std::vector<Entry> out;
    out.reserve(impl_->values.size());
    for (const auto& [key, v] : impl_->values) {
        out.push_back(Entry{key, v.isString, v.isString ? 0 : v.number, v.text});
    }
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    return out;
}

bool Store::persistent() const {
    return impl_->db != nullptr;
}

const std::string& Store::path() const {
    return impl_->path;
}

const Store::Condition& Store::condition() const {
    return impl_->condition;
}

}  // namespace fg
