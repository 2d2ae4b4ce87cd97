/*
 * Keeps game progress in a hash map and writes changed keys to an SQLite file in batches. Opening
 * reads the whole file into the map through StoreFile, then takes a second, writing connection;
 * getters and setters touch only the map from then on. A setter that changes something also queues
 * its map node, and commit writes the queue in one transaction and empties it once that succeeds.
 * Without a writing connection the same calls still work, but commit just drops the queue. The
 * connection, queue and map share one Impl, so they must be closed and cleared in a fixed order.
 */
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
#include "platform/store/StoreFile.h"

namespace fg {

// StoreFile::openWriter compares this text with the mode SQLite reports back, so it must match
// SQLite's own lower-case spelling.
const char* storeJournalMode() {
#ifdef __EMSCRIPTEN__
    return "delete";
#else
    return "wal";
#endif
}

namespace {

namespace fs = std::filesystem;

// Another name here would leave existing saves unread and start an empty store beside them.
constexpr const char* kFileName = "progress.db";
// These two words are stored in each row and must equal the ones StoreFile.cpp compares with: it
// skips a row of any other type when loading.
constexpr std::string_view kTypeInt = "int";
constexpr std::string_view kTypeString = "string";
// While another program holds the write lock, a frame gives up its commit after this and
// the changes wait for the next frame, so the frame rate holds and nothing is lost.
constexpr int kCommitBusyTimeoutMs = 2;
// Quitting has no frame to keep: the last commit waits longer for a lock to go.
constexpr int kCloseBusyTimeoutMs = 1000;

// Together with std::equal_to<>, the is_transparent tag lets find take a string_view, so a lookup
// builds no temporary std::string.
struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept {
        return std::hash<std::string_view>{}(s);
    }
};

// Only the member that isString selects carries the value; the setters blank the other one. The
// pending flag is true exactly while the node is in Impl::pending.
struct Value {
    std::string text;
    int32_t number = 0;
    bool isString = false;
    bool pending = false;
};

// Map nodes never move and keys are never erased, so the pending list can point at them.
using Map = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;
using Node = Map::value_type;

// Extended result codes keep the primary code in the low byte: SQLITE_BUSY_SNAPSHOT is 517, and
// 517 & 0xff is 5, which is SQLITE_BUSY.
bool isBusy(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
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
    Condition condition;

    // Closes without committing; Store's destructor calls close() first, and that is what writes
    // the last changes.
    ~Impl() { closeDb(); }

    Node* find(std::string_view key) {
        auto it = values.find(key);
        return it == values.end() ? nullptr : &*it;
    }
    const Value* findValue(std::string_view key) const {
        auto it = values.find(key);
        return it == values.end() ? nullptr : &it->second;
    }
    // Returns the existing node when the key is already there; a new one starts as the integer 0.
    Node& insert(std::string_view key) { return *values.try_emplace(std::string(key)).first; }

    // A key set three times in one frame is queued once, and the commit writes the value it holds
    // by then.
    void markPending(Node& node) {
        if (!node.second.pending) {
            node.second.pending = true;
            pending.push_back(&node);
        }
    }

    // The flags must fall together with the list: a key left flagged would be refused by
    // markPending and never written again.
    void clearPending() {
        for (Node* n : pending) {
            n->second.pending = false;
        }
        pending.clear();
    }

    // Statements go first because sqlite3_close refuses to close a connection that still has some.
    // Nulling each pointer makes a second call do nothing.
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

    std::string errmsg() const { return StoreFile::describe(db); }

    // Fills the map without marking anything pending, so loaded values are not written straight
    // back.
    void take(const StoreFile::Contents& contents) {
        for (const StoreFile::Row& row : contents.rows) {
            Value& slot = insert(row.key).second;
            slot.isString = row.isString;
            slot.number = row.number;
            slot.text = row.text;
        }
    }

    bool prepareStatements() {
        auto prepare = [this](const char* sql, sqlite3_stmt*& st) {
            return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) ==
                   SQLITE_OK;
        };
        // IMMEDIATE takes the write lock at the start, so another program's lock shows before any
        // row is written. The chain stops at the first failure, and closeDb finalizes whatever was
        // prepared.
        return prepare("BEGIN IMMEDIATE", begin) &&
               prepare("INSERT OR REPLACE INTO progress(key, type, value) VALUES(?1, ?2, ?3)",
                       upsert) &&
               prepare("COMMIT", end) && prepare("ROLLBACK", rollback);
    }

    // Call this before rolling back: errmsg reads the connection's latest error, which the
    // rollback would replace.
    void commitFailed(int rc) {
        if (!commitFailing && log) {
            log->error("progress: commit to " + path + " failed (" + errmsg() +
                       "); keeping the changes to retry next frame");
        }
        commitFailing = true;
        // A lock comes and goes; a disk that refuses is something the player should see.
        if (!isBusy(rc)) {
            condition.saving = false;
            condition.problem = "the save " + path + " cannot be written (" + errmsg() + ")";
        }
    }

    // Some errors (a full disk) end the transaction themselves; others leave it open.
    void rollbackIfOpen() {
        // Autocommit is off only inside a transaction, so a zero here means one is still open and
        // would make the next BEGIN fail.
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
        // In memory only there is nothing to retry, so the marks are dropped rather than piling
        // up.
        if (!db) {
            clearPending();
            return;
        }
        int rc = sqlite3_step(begin);
        sqlite3_reset(begin);
        if (rc != SQLITE_DONE) {
            commitFailed(rc);
            return;
        }
        for (const Node* n : pending) {
            const std::string& key = n->first;
            const Value& v = n->second;
            // SQLITE_STATIC makes SQLite keep the pointer instead of copying; that holds because
            // nothing changes the map between this and the step.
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
            rc = sqlite3_step(upsert);
            sqlite3_reset(upsert);
            if (rc != SQLITE_DONE) {
                commitFailed(rc);
                sqlite3_clear_bindings(upsert);
                rollbackIfOpen();
                return;
            }
        }
        // The bindings point into map values that later writes may reallocate.
        sqlite3_clear_bindings(upsert);
        rc = sqlite3_step(end);
        sqlite3_reset(end);
        // A COMMIT that meets a lock leaves the transaction open, so it is rolled back and the
        // whole batch runs again next time.
        if (rc != SQLITE_DONE) {
            commitFailed(rc);
            rollbackIfOpen();
            return;
        }
        if (commitFailing && log) {
            log->info("progress: saving to " + path + " again");
        }
        commitFailing = false;
        condition.saving = true;
        condition.problem.clear();
        clearPending();
    }
};

Store::Store() : impl_(std::make_unique<Impl>()) {}

Store::~Store() {
    close();
}

bool Store::open(const std::string& folder, Log& log) {
    // Reopening first commits what is pending to the old file and empties the queue, so no queued
    // pointer outlives the nodes cleared below.
    close();
    Impl& m = *impl_;
    m.values.clear();
    m.pending.clear();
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
    const std::string file = (fs::path(folder) / kFileName).string();
    StoreFile save(file);
    StoreFile::Contents contents;
    StoreFile::Finding found = save.read(contents);
    const std::string retry = "; the file is left as it is and tried again at the next start";

    if (found.verdict == StoreFile::Verdict::Damaged) {
        std::string dest, error;
        if (!save.moveAside(dest, error)) {
            log.warn("progress: " + file + " is not a readable store: " + found.reason +
                     ", and it could not be moved aside (" + error + ")" + memoryOnly);
            m.condition.problem =
                "the save is damaged and could not be moved aside (" + error + ")";
            return false;
        }
        m.condition.movedAsideTo = dest;
        log.warn("progress: " + file + " is not a readable store: " + found.reason +
                 "; moved it to " + dest + " and started an empty store");
        // Discards anything read from the damaged file; the fresh flag then makes openWriter
        // create a new file with its table.
        contents = StoreFile::Contents{};
        contents.fresh = true;
    } else if (found.verdict == StoreFile::Verdict::Trouble) {
        // Whatever could be read is still loaded, but no writer is opened, so db stays null and
        // later commits write nothing.
        m.take(contents);
        const bool loaded = !contents.rows.empty();
        m.condition.readOnly = loaded;
        m.condition.problem = "the save " + file + " cannot be read (" + found.reason + ")";
        if (loaded) {
            log.warn("progress: cannot use " + file + " (" + found.reason + "); read the progress" +
                     (contents.withoutLog ? " of its last checkpoint" : " it holds") +
                     ", but this run's changes are kept in memory only" + retry);
        } else {
            log.warn("progress: cannot read " + file + " (" + found.reason + ")" + memoryOnly +
                     retry);
        }
        for (const std::string& note : contents.notes) {
            log.warn(note);
        }
        return false;
    }

    m.take(contents);
    std::vector<std::string> notes = contents.notes;
    StoreFile::Finding writable = save.openWriter(contents.fresh, m.db, notes);
    if (writable.verdict == StoreFile::Verdict::Ok) {
        m.path = file;
        if (!m.prepareStatements()) {
            // The reason must be taken before closeDb, since describing a null connection only
            // yields "out of memory".
            writable = {StoreFile::Verdict::Trouble, m.errmsg()};
            m.closeDb();
            m.path.clear();
        }
    }
    if (writable.verdict != StoreFile::Verdict::Ok) {
        std::string why = writable.reason;
        // SQLite creates its journal beside the save, so a folder that refuses writes is reported
        // as the cause in place of SQLite's message.
        if (::access(folder.c_str(), W_OK | X_OK) != 0) {
            why = std::string("cannot write to the save folder: ") + std::strerror(errno);
        }
        const bool loaded = !m.values.empty();
        m.condition.readOnly = loaded;
        m.condition.problem = "the save " + file + " cannot be written (" + why + ")";
        if (loaded) {
            log.warn("progress: cannot save to " + file + " (" + why +
                     "); read the progress it holds, but this run's changes are kept in memory "
                     "only" +
                     retry);
        } else {
            log.warn("progress: cannot save to " + file + " (" + why + ")" + memoryOnly + retry);
        }
        for (const std::string& note : notes) {
            log.warn(note);
        }
        return false;
    }
    // Replaces the longer wait openWriter set for start-up.
    sqlite3_busy_timeout(m.db, kCommitBusyTimeoutMs);
    m.condition.saving = true;
    for (const std::string& note : notes) {
        log.warn(note);
    }
    return true;
}

void Store::close() {
    Impl& m = *impl_;
    if (m.db) {
        sqlite3_busy_timeout(m.db, kCloseBusyTimeoutMs);
        m.commit();
        // Anything still queued here means the commit failed; it stays in the map but is dropped
        // from the queue below.
        if (!m.pending.empty() && m.log) {
            m.log->error("progress: " + std::to_string(m.pending.size()) +
                         " changes could not be saved to " + m.path + " before closing it");
        }
    }
    m.clearPending();
    m.closeDb();
    m.path.clear();
}

void Store::setInt(std::string_view key, int32_t value) {
    Node* n = impl_->find(key);
    // An equal value costs no disk write. An absent key is stored even when the value is 0, so
    // hasKey becomes true.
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
    // Types are not converted: a key holding the string "5" gives def here.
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
    // Copies the text, so the result stays valid when the key is later overwritten.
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
    // The hash map has no useful order; sorting by key makes the listing repeatable.
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    return out;
}

bool Store::persistent() const {
    // Stays true while commits fail; condition().saving is what shows that changes are not
    // reaching the disk.
    return impl_->db != nullptr;
}

const std::string& Store::path() const {
    return impl_->path;
}

const Store::Condition& Store::condition() const {
    // Refers to the live object, so later commits and opens change what the caller sees.
    return impl_->condition;
}

}  // namespace fg
