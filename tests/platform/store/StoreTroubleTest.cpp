// The progress store when the machine, not the save, is in the way: a full disk, I/O errors,
// files of another user, a descriptor limit, a lock held by another program. Each trouble is
// made for real in a child process (a small mounted disk, another user id, a lowered limit)
// or, where the machine cannot make it, through SQLite's fault hook.

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/Store.h"
#include "support/FaultyVfs.h"
#include "support/SaveFiles.h"
#include "support/TempDir.h"

namespace fg {
namespace {

namespace fs = std::filesystem;
using test::readBytes;

// The user a save left by a run under sudo does not belong to.
constexpr uid_t kGuest = 65534;

bool isRoot() {
    return geteuid() == 0;
}

// --- one open, seen from a child process ---------------------------------------------------

// Length-prefixed fields on a pipe from the child to the test.
class Wire {
public:
    explicit Wire(int fd) : fd_(fd) {}
    void put(const std::string& tag, const std::string& value) {
        std::string rec = tag + "\n" + std::to_string(value.size()) + "\n" + value;
        size_t done = 0;
        while (done < rec.size()) {
            ssize_t n = ::write(fd_, rec.data() + done, rec.size() - done);
            if (n <= 0) {
                return;
            }
            done += static_cast<size_t>(n);
        }
    }

    static std::multimap<std::string, std::string> parse(const std::string& all) {
        std::multimap<std::string, std::string> out;
        size_t at = 0;
        while (at < all.size()) {
            size_t a = all.find('\n', at);
            size_t b = a == std::string::npos ? a : all.find('\n', a + 1);
            if (b == std::string::npos) {
                break;
            }
            const std::string tag = all.substr(at, a - at);
            const size_t len = std::stoul(all.substr(a + 1, b - a - 1));
            out.emplace(tag, all.substr(b + 1, len));
            at = b + 1 + len;
        }
        return out;
    }

private:
    int fd_;
};

struct Env {
    std::string folder;
    std::string file;
};

// What the first start (while the trouble lasts) and, where the trouble only exists in the
// child, the next start found.
struct Report {
    std::multimap<std::string, std::string> fields;
    std::string one(const std::string& tag) const {
        auto it = fields.find(tag);
        return it == fields.end() ? std::string() : it->second;
    }
    std::vector<std::string> all(const std::string& tag) const {
        std::vector<std::string> v;
        auto [a, b] = fields.equal_range(tag);
        for (auto it = a; it != b; ++it) {
            v.push_back(it->second);
        }
        return v;
    }
    bool has(const std::string& tag) const { return fields.count(tag) > 0; }
};

void putStore(Wire& w, const std::string& prefix, const Store& s, bool opened) {
    w.put(prefix + "opened", opened ? "1" : "0");
    w.put(prefix + "saving", s.condition().saving ? "1" : "0");
    w.put(prefix + "readOnly", s.condition().readOnly ? "1" : "0");
    w.put(prefix + "problem", s.condition().problem);
    w.put(prefix + "moved", s.condition().movedAsideTo);
    for (const Store::Entry& e : s.entries()) {
        w.put(prefix + "value",
              e.key + "=" + (e.isString ? e.stringValue : std::to_string(e.intValue)));
    }
}

void putFiles(Wire& w, const std::string& prefix, const Env& env) {
    for (const char* part : {"", "-wal"}) {
        if (fs::exists(env.file + part)) {
            w.put(prefix + "bytes" + part, readBytes(env.file + part));
        }
    }
    for (const std::string& name : test::fileNames(env.folder)) {
        w.put(prefix + "file", name);
    }
}

struct TroubleCase {
    const char* name;
    // In the test, on a folder holding a good save: what the trouble needs on disk.
    std::function<void(const Env&)> prepare;
    // In the child, just before the store opens; false (with the reason) when this machine
    // cannot make the trouble.
    std::function<bool(const Env&, std::string& skip)> enter;
    // In the child after the first start: the trouble goes, and the game starts again there.
    // Without it the test lifts the trouble itself (`restore`) and starts the game.
    std::function<void(const Env&)> leave;
    std::function<void(const Env&)> restore;
    // The store runs as another user than the one who owns the save (root drops to nobody).
    bool guest = false;
    // What the troubled start reads: everything, the file as of its last checkpoint (its log
    // is out of reach), or nothing at all.
    enum Readable { All, Checkpoint, Nothing } readable = All;
    // Words of the one log line that says so.
    const char* why = "";
};

[[noreturn]] void playTroubled(const TroubleCase& c, const Env& env, int fd) {
    alarm(60);  // never outlive a test that failed to wait
    Wire w(fd);
    putFiles(w, "before.", env);
    std::string skip;
    if (c.enter && !c.enter(env, skip)) {
        w.put("skipped", skip);
        _exit(0);
    }
    if (c.guest && isRoot()) {
        if (setgroups(0, nullptr) != 0 || setgid(kGuest) != 0 || setuid(kGuest) != 0) {
            w.put("skipped", std::string("cannot become another user: ") + std::strerror(errno));
            _exit(0);
        }
    }
    Log log;
    log.setQuiet(true);
    {
        Store s;
        const bool opened = s.open(env.folder, log);
        putStore(w, "", s, opened);
        // The run plays on: its changes live in memory and never reach the file.
        s.setInt("totalCash", 9999);
        s.setString("farm", "changed");
        s.commit();
        w.put("playedCash", std::to_string(s.getInt("totalCash")));
        s.close();
    }
    for (const std::string& line : log.lines()) {
        w.put("log", line);
    }
    if (c.leave) {
        c.leave(env);
    }
    // Another user may not read what it could not write; the test looks at those itself.
    if (!c.guest) {
        putFiles(w, "after.", env);
    }
    if (c.leave) {
        Log next;
        next.setQuiet(true);
        Store s;
        const bool opened = s.open(env.folder, next);
        putStore(w, "next.", s, opened);
        w.put("next.logLines", std::to_string(next.lines().size()));
    }
    _exit(0);
}

Report runTroubled(const TroubleCase& c, const Env& env) {
    int fds[2];
    if (pipe(fds) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        playTroubled(c, env, fds[1]);
    }
    close(fds[1]);
    std::string all;
    char buf[65536];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) != 0;) {
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            break;
        }
        all.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the child died, status " << status;
    Report r{Wire::parse(all)};
    if (c.guest) {
        for (const char* part : {"", "-wal"}) {
            if (fs::exists(env.file + part)) {
                r.fields.emplace(std::string("after.bytes") + part, readBytes(env.file + part));
            }
        }
        for (const std::string& name : test::fileNames(env.folder)) {
            r.fields.emplace("after.file", name);
        }
    }
    return r;
}

// --- making trouble ------------------------------------------------------------------------

void chownTree(const std::string& folder, uid_t uid) {
    if (!isRoot()) {
        return;
    }
    EXPECT_EQ(chown(folder.c_str(), uid, uid), 0);
    for (const auto& e : fs::directory_iterator(folder)) {
        EXPECT_EQ(chown(e.path().c_str(), uid, uid), 0);
    }
}

// The file belongs to someone else: as root it is handed to root and the store runs as
// nobody; otherwise the best a user can make is a file of their own they may not write.
void foreign(const std::string& path, mode_t rootMode, mode_t userMode) {
    if (isRoot()) {
        ASSERT_EQ(chown(path.c_str(), 0, 0), 0);
        ASSERT_EQ(chmod(path.c_str(), rootMode), 0);
    } else {
        ASSERT_EQ(chmod(path.c_str(), userMode), 0);
    }
}

// Lifts any ownership trouble: everything the test's user owns, readable and writable.
void handBack(const Env& env) {
    chownTree(env.folder, geteuid());
    chmod(env.folder.c_str(), 0755);
    for (const auto& e : fs::directory_iterator(env.folder)) {
        chmod(e.path().c_str(), 0644);
    }
}

// A lock another program holds on the save for as long as the child lives.
sqlite3* heldLock = nullptr;

// SQLite's fault hook of a child; it fails calls until the trouble goes.
test::FaultyVfs* hook = nullptr;

std::function<bool(const Env&, std::string&)> withHook(test::FaultyVfs::Fault fault) {
    return [fault](const Env&, std::string&) {
        hook = new test::FaultyVfs(fault);
        return true;
    };
}

void unhook(const Env&) {
    hook->setFault(test::FaultyVfs::Fault::None);
}

// Descriptors a child opened to use up its limit.
std::vector<int> usedUp;

// A small disk holding only the save: copies the folder's files onto a fresh file system
// mounted over it (in the child's own mount namespace) and fills what is left.
bool mountFullDisk(const Env& env, std::string& skip) {
    std::map<std::string, std::string> files;
    for (const std::string& name : test::fileNames(env.folder)) {
        files[name] = readBytes(env.folder + "/" + name);
    }
    if (unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", env.folder.c_str(), "tmpfs", 0, "size=512k,mode=0755") != 0) {
        skip = std::string("cannot mount a small file system here: ") + std::strerror(errno);
        return false;
    }
    for (const auto& [name, bytes] : files) {
        test::writeBytes(env.folder + "/" + name, bytes);
    }
    const int fd = ::open((env.folder + "/filler").c_str(), O_WRONLY | O_CREAT, 0644);
    const std::string block(4096, 'f');
    while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {
    }
    const int full = errno;
    ::close(fd);
    if (full != ENOSPC) {
        skip = std::string("the small disk did not fill up: ") + std::strerror(full);
        return false;
    }
    return true;
}

const std::vector<TroubleCase>& troubleCases() {
    using R = TroubleCase;
    static const std::vector<TroubleCase> cases = {
        {"full disk (a small file system)",
         {},
         mountFullDisk,
         [](const Env& env) { fs::remove(env.folder + "/filler"); },
         {},
         false,
         R::All,
         "full"},
        {"full disk (SQLite's fault hook)",
         {},
         withHook(test::FaultyVfs::Fault::DiskFull),
         unhook,
         {},
         false,
         R::All,
         "full"},
        {"I/O error reading the file",
         {},
         withHook(test::FaultyVfs::Fault::ReadError),
         unhook,
         {},
         false,
         R::Nothing,
         "I/O error"},
        {"I/O error writing the log",
         {},
         withHook(test::FaultyVfs::Fault::WriteError),
         unhook,
         {},
         false,
         R::All,
         "I/O error"},
        {"another user's save (left by a run under sudo)",
         [](const Env& env) {
             chownTree(env.folder, kGuest);
             foreign(env.file, 0644, 0444);
         },
         {},
         {},
         handBack,
         true,
         R::All,
         "cannot be written"},
        {"another user's unreadable save",
         [](const Env& env) {
             chownTree(env.folder, kGuest);
             foreign(env.file, 0600, 0000);
         },
         {},
         {},
         handBack,
         true,
         R::Nothing,
         "Permission denied"},
        {"another user's log",
         [](const Env& env) {
             chownTree(env.folder, kGuest);
             foreign(env.file + "-wal", 0644, 0444);
         },
         {},
         {},
         handBack,
         true,
         R::All,
         "readonly"},
        {"another user's unreadable log",
         [](const Env& env) {
             chownTree(env.folder, kGuest);
             foreign(env.file + "-wal", 0600, 0000);
         },
         {},
         {},
         handBack,
         true,
         R::Checkpoint,
         "unable to open"},
        {"another user's index",
         [](const Env& env) {
             chownTree(env.folder, kGuest);
             foreign(env.file + "-shm", 0644, 0444);
         },
         {},
         {},
         handBack,
         true,
         R::All,
         "readonly"},
        {"another user's save folder",
         [](const Env& env) {
             // A save closed cleanly: no log or index, and none can be made.
             ASSERT_EQ(test::rawSql(env.file, "SELECT count(*) FROM progress"), "");
             ASSERT_FALSE(fs::exists(env.file + "-wal"));
             chownTree(env.folder, kGuest);
             foreign(env.folder, 0755, 0555);
         },
         {},
         {},
         handBack,
         true,
         R::All,
         "save folder"},
        {"too few file descriptors",
         {},
         [](const Env&, std::string& skip) {
             rlimit lim{};
             getrlimit(RLIMIT_NOFILE, &lim);
             lim.rlim_cur = std::min<rlim_t>(lim.rlim_cur, 256);
             if (setrlimit(RLIMIT_NOFILE, &lim) != 0) {
                 skip = "cannot lower the descriptor limit";
                 return false;
             }
             for (int fd; (fd = ::open("/dev/null", O_RDONLY)) >= 0;) {
                 usedUp.push_back(fd);
             }
             return errno == EMFILE;
         },
         [](const Env&) {
             for (int fd : usedUp) {
                 ::close(fd);
             }
         },
         {},
         false,
         R::Nothing,
         "Too many open files"},
        {"a lock another program holds",
         {},
         [](const Env& env, std::string& skip) {
             if (sqlite3_open(env.file.c_str(), &heldLock) != SQLITE_OK ||
                 sqlite3_exec(heldLock,
                              "BEGIN IMMEDIATE; INSERT INTO progress VALUES('other', 'int', 1);",
                              nullptr, nullptr, nullptr) != SQLITE_OK) {
                 skip = "cannot take the lock";
                 return false;
             }
             return true;
         },
         [](const Env&) {
             // The other program lets go without folding the log in, so the test sees what
             // the game left.
             sqlite3_db_config(heldLock, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
             sqlite3_exec(heldLock, "ROLLBACK", nullptr, nullptr, nullptr);
             sqlite3_close(heldLock);
         },
         {},
         false,
         R::All,
         "locked"},
        {"a save of a newer version of the game",
         [](const Env& env) { ASSERT_EQ(test::rawSql(env.file, "PRAGMA user_version = 2"), ""); },
         {},
         {},
         [](const Env& env) { ASSERT_EQ(test::rawSql(env.file, "PRAGMA user_version = 1"), ""); },
         false,
         R::Nothing,
         "newer version"},
    };
    return cases;
}

// A good save: two keys in the file, one more only in its write-ahead log, as a game
// killed after its last commit leaves it.
void makeGoodSave(const Env& env) {
    Log log;
    log.setQuiet(true);
    Store s;
    ASSERT_TRUE(s.open(env.folder, log));
    s.setInt("totalCash", 1234);
    s.setString("farm", "Sunny Acres");
    s.close();
    ASSERT_EQ(test::rawSql(env.file, "INSERT INTO progress VALUES('late', 'int', 7)", true), "");
    ASSERT_TRUE(fs::exists(env.file + "-wal"));
    ASSERT_TRUE(fs::exists(env.file + "-shm"));
}

std::vector<std::string> goodValues(TroubleCase::Readable r) {
    switch (r) {
        case TroubleCase::All:
            return {"farm=Sunny Acres", "late=7", "totalCash=1234"};
        case TroubleCase::Checkpoint:
            return {"farm=Sunny Acres", "totalCash=1234"};
        case TroubleCase::Nothing:
            return {};
    }
    return {};
}

TEST(StoreTroubleTest, TroubleWithTheMachineKeepsTheSaveAndPlaysOnInMemory) {
    int made = 0;
    for (const TroubleCase& c : troubleCases()) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        chmod(dir.str().c_str(), 0755);  // another user must reach the save folder inside
        const Env env{dir.str() + "/save", dir.str() + "/save/progress.db"};
        ASSERT_NO_FATAL_FAILURE(makeGoodSave(env));
        if (c.prepare) {
            ASSERT_NO_FATAL_FAILURE(c.prepare(env));
        }
        const Report r = runTroubled(c, env);
        if (r.has("skipped")) {
            std::printf("  skipped '%s': %s\n", c.name, r.one("skipped").c_str());
            if (c.restore) {
                c.restore(env);
            }
            continue;
        }
        ++made;

        // The troubled start: the game plays, says why once, and saves nothing.
        EXPECT_EQ(r.one("opened"), "0");
        EXPECT_EQ(r.one("saving"), "0");
        EXPECT_EQ(r.one("readOnly"), c.readable == TroubleCase::Nothing ? "0" : "1");
        EXPECT_NE(r.one("problem"), "");
        EXPECT_EQ(r.one("moved"), "");
        EXPECT_EQ(r.all("value"), goodValues(c.readable)) << "what the troubled start read";
        EXPECT_EQ(r.one("playedCash"), "9999") << "the run plays on in memory";
        const std::vector<std::string> log = r.all("log");
        ASSERT_EQ(log.size(), 1u) << "one line says so";
        EXPECT_NE(log[0].find(c.why), std::string::npos) << log[0];
        EXPECT_NE(log[0].find("memory"), std::string::npos) << log[0];
        EXPECT_NE(log[0].find(env.file), std::string::npos) << log[0];

        // The save stays where it was, as it was; nothing is moved aside.
        EXPECT_TRUE(r.one("after.bytes") == r.one("before.bytes")) << "the file was changed";
        // A write that a full disk cut short may leave a torn frame after the last one,
        // which SQLite never reads; every frame the log had is still there.
        const std::string walBefore = r.one("before.bytes-wal");
        EXPECT_TRUE(r.one("after.bytes-wal").compare(0, walBefore.size(), walBefore) == 0)
            << "its log was changed";
        for (const std::string& name : r.all("after.file")) {
            EXPECT_FALSE(name.starts_with("progress.db.broken")) << name;
        }

        // Once the trouble is gone the next start has all the progress, and saves again.
        if (r.has("next.opened")) {
            EXPECT_EQ(r.one("next.opened"), "1");
            EXPECT_EQ(r.one("next.saving"), "1");
            EXPECT_EQ(r.all("next.value"), goodValues(TroubleCase::All));
            EXPECT_EQ(r.one("next.logLines"), "0");
        } else {
            ASSERT_TRUE(c.restore) << "a case must lift its trouble";
            c.restore(env);
            Log next;
            next.setQuiet(true);
            Store s;
            EXPECT_TRUE(s.open(env.folder, next));
            EXPECT_TRUE(s.condition().saving);
            EXPECT_FALSE(s.condition().readOnly);
            EXPECT_EQ(s.getInt("totalCash"), 1234);
            EXPECT_EQ(s.getString("farm"), "Sunny Acres");
            EXPECT_EQ(s.getInt("late"), 7);
            EXPECT_TRUE(next.lines().empty()) << next.lines()[0];
        }
    }
    EXPECT_GE(made, 6) << "too few kinds of trouble could be made on this machine";
}

// Another program (a backup, a second game) holds the write lock for two seconds in the
// middle of play: every frame still runs, its changes wait, and the first frame after the
// lock goes saves them all.
TEST(StoreTroubleTest, AHeldWriteLockCostsAFrameLittleAndLosesNothing) {
    test::TempDir dir;
    const std::string folder = dir.str() + "/save";
    Log log;
    log.setQuiet(true);
    Store s;
    ASSERT_TRUE(s.open(folder, log));
    s.setInt("totalCash", 100);
    s.commit();

    std::atomic<bool> held{false};
    std::atomic<bool> released{false};
    std::thread other([&] {
        sqlite3* db = nullptr;
        sqlite3_open((folder + "/progress.db").c_str(), &db);
        const bool locked =
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        held = locked;
        if (locked) {
            std::this_thread::sleep_for(std::chrono::seconds(2));  // the hold, not a handshake
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        }
        sqlite3_close(db);
        released = true;
    });
    while (!held && !released) {
        std::this_thread::yield();
    }
    ASSERT_TRUE(held) << "the other program could not take the lock";

    int32_t frames = 0;
    size_t mostPending = 0;
    while (!released) {
        ++frames;
        s.setInt("frame", frames);
        s.setInt("totalCash", 100 + frames);
        s.commit();
        mostPending = std::max(mostPending, s.pendingCount());
    }
    other.join();
    // 2 s of lock: frames that waited out a long timeout (200 ms) would number about ten.
    EXPECT_GE(frames, 50) << "frames waited for the lock";
    EXPECT_EQ(mostPending, 2u) << "the changes waited for the lock";
    EXPECT_TRUE(s.condition().saving) << "a lock that comes and goes is not a notice";

    s.setInt("late", 1);
    s.commit();
    EXPECT_EQ(s.pendingCount(), 0u) << "the first frame after the lock saves everything";
    EXPECT_EQ(test::rawValue(folder + "/progress.db", "frame"), std::to_string(frames));
    s.close();

    Store again;
    Log againLog;
    againLog.setQuiet(true);
    ASSERT_TRUE(again.open(folder, againLog));
    EXPECT_EQ(again.getInt("frame"), frames);
    EXPECT_EQ(again.getInt("totalCash"), 100 + frames);
    EXPECT_EQ(again.getInt("late"), 1);
    size_t lockLines = 0;
    for (const std::string& line : log.lines()) {
        lockLines += line.find("locked") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(lockLines, 1u) << "the log says so once, not every frame";
}

}  // namespace
}  // namespace fg
