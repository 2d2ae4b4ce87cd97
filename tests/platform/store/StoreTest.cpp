/*
 * Tests the key-value store by driving Store through its public calls and then looking at
 * progress.db from outside, through separate SQLite connections and raw bytes. One shared table of
 * edge values serves both the in-memory and the reopen tests, and another table of damaged files
 * drives the recovery test, which expects the old files moved aside and an empty working store in
 * their place. The last tests fork a child that commits numbered frames until it is killed with
 * SIGKILL, then open the folder again and check that the newest frame is whole. The fixture gives
 * each test its own temporary folder and quiet log, and a store must be closed or destroyed before
 * its file is edited by hand.
 */
#include "platform/store/Store.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Log.h"
#include "support/SaveFiles.h"
#include "support/TempDir.h"

namespace fg {
namespace {

namespace fs = std::filesystem;

using TempDir = test::TempDir;

using test::brokenFiles;
using test::fileNames;
using test::garbage;
using test::rawValue;
using test::readBytes;
using test::writeBytes;

// Runs SQL on a file with a connection of its own, as another tool editing the save would.
void rawExec(const std::string& path, const std::string& sql) {
    // A failed ASSERT returns from this function only, not from its caller. A case that must stop
    // there is run under ASSERT_NO_FATAL_FAILURE, as the recovery test does.
    ASSERT_EQ(test::rawSql(path, sql), "");
}

// Counts lines, not hits: a line holding the needle twice still counts once. Tests compare the
// result with 1 to show that an event was logged and not repeated.
size_t linesMentioning(const Log& log, const std::string& needle) {
    return static_cast<size_t>(
        std::count_if(log.lines().begin(), log.lines().end(),
                      [&](const std::string& l) { return l.find(needle) != std::string::npos; }));
}

using Stored = std::variant<int32_t, std::string>;

struct ValueCase {
    std::string key;
    // The alternative held here is also the type the store has to report, so the int 5 and the
    // string "5" are different cases.
    Stored value;
};

// Edge values of both types, including keys and strings SQLite could mangle.
const std::vector<ValueCase>& valueCases() {
    // Keys must stay unique, because tests compare the size of this list with the pending count
    // and with the number of entries. The strings with a NUL inside pass an explicit length:
    // "a\0b" needs 3 and "key\0with nul" needs 12, or they would be cut at the NUL.
    static const std::vector<ValueCase> cases = {
        {"coins", int32_t{250}},
        {"debt", int32_t{-1}},
        {"max", INT32_MAX},
        {"min", INT32_MIN},
        {"zero", int32_t{0}},
        {"farm.name", std::string("Sunny Acres")},
        {"empty", std::string()},
        {"unicode", std::string("\xc3\xa9t\xc3\xa9 \xe2\x98\x80")},
        {"nul", std::string("a\0b", 3)},
        {"long", std::string(10000, 'x')},
        {"", std::string("empty key")},
        {std::string("key\0with nul", 12), int32_t{7}},
    };
    return cases;
}

void writeCase(Store& s, const ValueCase& c) {
    if (const auto* i = std::get_if<int32_t>(&c.value)) {
        s.setInt(c.key, *i);
    } else {
        s.setString(c.key, std::get<std::string>(c.value));
    }
}

// Checks the value reads back as its own type and as the default for the other type.
void expectCase(const Store& s, const ValueCase& c) {
    // The default differs from the stored values, so a value can't be mistaken for a missing key.
    // For "zero", getInt with default 12345 must give 0, and for "empty", getString with default
    // "fallback" must give "".
    SCOPED_TRACE("key '" + c.key + "'");
    EXPECT_TRUE(s.hasKey(c.key));
    if (const auto* i = std::get_if<int32_t>(&c.value)) {
        EXPECT_EQ(s.getInt(c.key, 12345), *i);
        EXPECT_EQ(s.getString(c.key, "fallback"), "fallback");
        EXPECT_EQ(s.getString(c.key), "");
    } else {
        EXPECT_EQ(s.getString(c.key, "fallback"), std::get<std::string>(c.value));
        EXPECT_EQ(s.getInt(c.key, 12345), 12345);
        EXPECT_EQ(s.getInt(c.key), 0);
    }
}

// Compares the whole store with the expected cases. Both sides must be in byte order of the key,
// so the copy is sorted here while the store's own list is taken as it comes; the empty key is
// therefore expected first.
void expectEntries(const Store& s, const std::vector<ValueCase>& cases) {
    std::vector<ValueCase> sorted = cases;
    std::sort(sorted.begin(), sorted.end(),
              [](const ValueCase& a, const ValueCase& b) { return a.key < b.key; });
    std::vector<Store::Entry> got = s.entries();
    // Fatal on purpose of indexing: the loop below reads both vectors with one index and would run
    // past the shorter one if the sizes differed.
    ASSERT_EQ(got.size(), sorted.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        EXPECT_EQ(got[i].key, sorted[i].key);
        const auto* n = std::get_if<int32_t>(&sorted[i].value);
        EXPECT_EQ(got[i].isString, n == nullptr);
        if (n) {
            EXPECT_EQ(got[i].intValue, *n);
        } else {
            EXPECT_EQ(got[i].stringValue, std::get<std::string>(sorted[i].value));
        }
    }
}

// GoogleTest builds a new fixture for each test, so no files or log lines carry over between
// tests. The save folder is only a path here; open() or the test itself has to create it.
class StoreTest : public ::testing::Test {
protected:
    StoreTest() { log.setQuiet(true); }

    std::string folder() const { return dir.str() + "/save"; }
    std::string file() const { return folder() + "/progress.db"; }

    // Opens a new store object on the folder, as a restarted game would.
    void reopen(Store& s, Log& l) {
        // The log is silenced before open(), since opening is what may write lines. The store
        // comes in by reference because ASSERT needs a function returning void.
        l.setQuiet(true);
        ASSERT_TRUE(s.open(folder(), l));
    }

    TempDir dir;
    Log log;
};

TEST_F(StoreTest, AbsentKeysYieldTheDefaults) {
    Store s;
    // An empty folder name asks for a store in memory only: open() returns false yet logs nothing.
    // A folder that can't be used also returns false, but leaves a log line.
    EXPECT_FALSE(s.open("", log));
    EXPECT_TRUE(log.lines().empty());
    struct Case {
        const char* key;
        int32_t intDefault;
        const char* stringDefault;
    };
    for (const Case& c :
         {Case{"missing", 0, ""}, Case{"missing", -9, "none"}, Case{"", INT32_MIN, "x"}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(s.getInt(c.key), 0);
        EXPECT_EQ(s.getInt(c.key, c.intDefault), c.intDefault);
        EXPECT_EQ(s.getString(c.key), "");
        EXPECT_EQ(s.getString(c.key, c.stringDefault), c.stringDefault);
        EXPECT_FALSE(s.hasKey(c.key));
    }
    EXPECT_EQ(s.pendingCount(), 0u);
    EXPECT_TRUE(s.entries().empty());
    EXPECT_FALSE(s.persistent());
    EXPECT_EQ(s.path(), "");
}

TEST_F(StoreTest, WritesAreReadBackAtOnceWithTheirType) {
    Store s;
    ASSERT_TRUE(s.open(folder(), log));
    for (const ValueCase& c : valueCases()) {
        writeCase(s, c);
        expectCase(s, c);
    }
    // Nothing has been committed, so each distinct key still counts as pending while its value is
    // already readable.
    EXPECT_EQ(s.pendingCount(), valueCases().size());
    expectEntries(s, valueCases());
}

TEST_F(StoreTest, ChangingTypeReplacesTheValue) {
    Store s;
    s.open("", log);
    s.setInt("tool", 3);
    s.setString("tool", "hoe");
    // After the change to a string, the old 3 must be gone: getInt falls back to -1 instead of
    // finding a leftover integer under the same key.
    EXPECT_EQ(s.getInt("tool", -1), -1);
    EXPECT_EQ(s.getString("tool"), "hoe");
    s.setInt("tool", 4);
    EXPECT_EQ(s.getString("tool", "none"), "none");
    EXPECT_EQ(s.getInt("tool"), 4);
    EXPECT_TRUE(s.hasKey("tool"));
    ASSERT_EQ(s.entries().size(), 1u);
    EXPECT_FALSE(s.entries()[0].isString);
    // Pending counts keys, not writes: three writes to "tool" leave 1.
    EXPECT_EQ(s.pendingCount(), 1u);
}

TEST_F(StoreTest, OnlyRealChangesArePending) {
    using Write = std::function<void(Store&)>;
    struct Case {
        const char* name;
        Write before;  // committed first
        Write write;
        size_t pending;
    };
    // Used where the key must not exist beforehand. Writing 0 or "" to an absent key counts as a
    // change, although getInt and getString would have returned the same values as defaults.
    const Write nothing = [](Store&) {};
    const std::vector<Case> cases = {
        {"same int", [](Store& s) { s.setInt("k", 5); }, [](Store& s) { s.setInt("k", 5); }, 0},
        {"same string", [](Store& s) { s.setString("k", "a"); },
         [](Store& s) { s.setString("k", "a"); }, 0},
        {"other int", [](Store& s) { s.setInt("k", 5); }, [](Store& s) { s.setInt("k", 6); }, 1},
        {"other string", [](Store& s) { s.setString("k", "a"); },
         [](Store& s) { s.setString("k", "ab"); }, 1},
        {"int to the same digits as string", [](Store& s) { s.setInt("k", 5); },
         [](Store& s) { s.setString("k", "5"); }, 1},
        {"empty string to zero", [](Store& s) { s.setString("k", ""); },
         [](Store& s) { s.setInt("k", 0); }, 1},
        {"zero on an absent key", nothing, [](Store& s) { s.setInt("k", 0); }, 1},
        {"empty string on an absent key", nothing, [](Store& s) { s.setString("k", ""); }, 1},
        {"one key twice", nothing,
         [](Store& s) {
             s.setInt("k", 1);
             s.setInt("k", 2);
         },
         1},
        {"two keys", nothing,
         [](Store& s) {
             s.setInt("a", 1);
             s.setString("b", "x");
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case keeps the key "k" of one case from being loaded as the starting
        // value of the next.
        TempDir d;
        Store s;
        ASSERT_TRUE(s.open(d.str(), log));
        c.before(s);
        s.commit();
        // The starting value has to be committed and off the pending list first, or its own write
        // would be counted together with the one under test.
        ASSERT_EQ(s.pendingCount(), 0u);
        c.write(s);
        EXPECT_EQ(s.pendingCount(), c.pending);
        s.commit();
        EXPECT_EQ(s.pendingCount(), 0u);
    }
}

TEST_F(StoreTest, CommitIsWhenTheFileSeesWrites) {
    Store s;
    ASSERT_TRUE(s.open(folder(), log));
    EXPECT_EQ(s.path(), file());
    EXPECT_TRUE(s.persistent());
    s.setInt("coins", 10);
    s.setString("farm", "Sunny");
    // rawValue reads the file through another connection, so it sees committed data only. The key
    // is absent there while the store itself already returns 10.
    EXPECT_EQ(rawValue(file(), "coins"), std::nullopt);
    s.commit();
    EXPECT_EQ(rawValue(file(), "coins"), "10");
    EXPECT_EQ(rawValue(file(), "farm"), "Sunny");

    s.setInt("coins", 11);
    EXPECT_EQ(rawValue(file(), "coins"), "10");
    s.commit();
    EXPECT_EQ(rawValue(file(), "coins"), "11");
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(StoreTest, ValuesSurviveReopening) {
    {
        Store s;
        ASSERT_TRUE(s.open(folder(), log));
        // Puts a string row under "max" in the file first. The second commit then has to replace
        // an existing row and its type with INT32_MAX, not just insert new rows.
        s.setString("max", "replaced below");
        s.commit();
        for (const ValueCase& c : valueCases()) {
            writeCase(s, c);
        }
        s.commit();
    }
    Store again;
    Log againLog;
    reopen(again, againLog);
    EXPECT_TRUE(againLog.lines().empty());
    // Loaded values must not count as changes, or the first commit after a start would write the
    // whole save again.
    EXPECT_EQ(again.pendingCount(), 0u);
    for (const ValueCase& c : valueCases()) {
        expectCase(again, c);
    }
    expectEntries(again, valueCases());
}

TEST_F(StoreTest, UncommittedWritesAreSavedOnClose) {
    struct Case {
        const char* name;
        bool explicitClose;
    };
    for (const Case& c : {Case{"close()", true}, Case{"destructor", false}}) {
        SCOPED_TRACE(c.name);
        TempDir d;
        {
            // The inner scope ends the store's life before the next one opens the folder. In the
            // second case the destructor alone has to save the 42.
            Store s;
            ASSERT_TRUE(s.open(d.str(), log));
            s.setInt("day", 42);
            if (c.explicitClose) {
                s.close();
                EXPECT_FALSE(s.persistent());
                EXPECT_EQ(s.getInt("day"), 42);  // still readable from memory
            }
        }
        Store again;
        ASSERT_TRUE(again.open(d.str(), log));
        EXPECT_EQ(again.getInt("day"), 42);
    }
}

TEST_F(StoreTest, MissingNestedFolderIsCreated) {
    const std::string nested = dir.str() + "/a/b/c";
    Store s;
    ASSERT_TRUE(s.open(nested, log));
    EXPECT_EQ(s.path(), nested + "/progress.db");
    EXPECT_TRUE(fs::is_regular_file(s.path()));
    EXPECT_TRUE(log.lines().empty());
}

struct BrokenCase {
    const char* name;
    // Leaves something unreadable as our store at `file`.
    std::function<void(const std::string& file)> make;
    // A word the log line uses to say what was wrong.
    const char* why;
};

// Writes a valid save for a case to damage. Store picks the name progress.db itself, so only the
// parent folder of `file` is used and the path must end in that name. Key i holds 100 copies of
// one letter, so field27 is a hundred times 'b'. With 0 keys the file has its table but no rows.
void makeStore(const std::string& file, int keys) {
    Log l;
    l.setQuiet(true);
    Store s;
    ASSERT_TRUE(s.open(fs::path(file).parent_path().string(), l));
    for (int i = 0; i < keys; ++i) {
        s.setString("field" + std::to_string(i), std::string(100, static_cast<char>('a' + i % 26)));
    }
    s.close();
}

// Each make() runs later, on a path whose folder exists and is empty. The `why` words tell the
// checks apart, so a file turned down for another reason than the one meant fails the test.
const std::vector<BrokenCase>& brokenCases() {
    static const std::vector<BrokenCase> cases = {
        {"garbage", [](const std::string& f) { writeBytes(f, garbage(8192, 1)); }, "database"},
        {"a few bytes", [](const std::string& f) { writeBytes(f, "hello"); }, "database"},
        {"truncated store",
         [](const std::string& f) {
             makeStore(f, 300);
             // Half the file is gone while its header is intact, so it still looks like SQLite at
             // first and the fault shows only when its content is read.
             fs::resize_file(f, fs::file_size(f) / 2);
         },
         "malformed"},
        {"damaged page",
         [](const std::string& f) {
             makeStore(f, 300);
             std::string bytes = readBytes(f);
             // 300 values of 100 bytes make more than 30,000 bytes, so the middle lies far from
             // the file header. Replacing 512 bytes with 512 keeps the file size, leaving only the
             // content of a page wrong.
             bytes.replace(bytes.size() / 2, 512, garbage(512, 4));
             writeBytes(f, bytes);
         },
         "integrity check"},
        {"another program's database",
         [](const std::string& f) {
             // The file is a sound SQLite database, so no damage check can turn it down; only its
             // schema and version show that it isn't a save. user_version is left at SQLite's
             // default of 0.
             rawExec(f,
                     "CREATE TABLE scores(name TEXT, points INTEGER);"
                     "INSERT INTO scores VALUES('ann', 3);");
         },
         "another program"},
        {"our version without our table",
         [](const std::string& f) {
             // The version matches and a table called progress exists, but its columns are k and
             // v. Checking the version and the table name alone would accept it.
             rawExec(f, "CREATE TABLE progress(k TEXT, v); PRAGMA user_version = 1;");
         },
         "no progress table"},
        {"our table name on a view",
         [](const std::string& f) {
             rawExec(f,
                     "CREATE TABLE t(key, type, value);"
                     "CREATE VIEW progress AS SELECT * FROM t; PRAGMA user_version = 1;");
         },
         "no progress table"},
        {"one byte", [](const std::string& f) { writeBytes(f, "x"); }, "database"},
        {"fifteen bytes of the header",
         [](const std::string& f) { writeBytes(f, "SQLite format 3"); }, "database"},
        {"a page of zeros", [](const std::string& f) { writeBytes(f, std::string(4096, '\0')); },
         "database"},
        {"a header naming no text encoding (the integrity check misses it)",
         [](const std::string& f) {
             makeStore(f, 3);
             std::string bytes = readBytes(f);
             // Bytes 56 to 59 of a SQLite file hold the text encoding as a big-endian number,
             // where 1, 2 and 3 are valid. These bytes give 256.
             bytes.replace(56, 4, std::string("\0\0\1\0", 4));
             writeBytes(f, bytes);
         },
         "text encoding"},
        {"keys out of order (the quick check misses it)",
         [](const std::string& f) {
             {
                 Log l;
                 l.setQuiet(true);
                 Store s;
                 ASSERT_TRUE(s.open(fs::path(f).parent_path().string(), l));
                 s.setInt("key_a", 1);
                 s.setInt("key_z", 2);
                 s.close();
             }
             std::string bytes = readBytes(f);
             // The first copy of the key found in the file is changed in place. The new text has
             // the same length, so the record stays readable and only the order is wrong.
             const size_t at = bytes.find("key_a");
             ASSERT_NE(at, std::string::npos);
             bytes.replace(at, 5, "kez_a");  // now sorts after key_z, where it is not
             writeBytes(f, bytes);
         },
         "integrity check"},
        {"damaged page with commits still in its log",
         [](const std::string& f) {
             makeStore(f, 300);
             std::string bytes = readBytes(f);
             bytes.replace(bytes.size() / 2, 512, garbage(512, 5));
             writeBytes(f, bytes);
             // The damage goes in first, then a commit is left in the log. Setting user_version
             // touches only the header page, so the damaged middle isn't rewritten, and the log
             // has to be moved along with the file.
             ASSERT_EQ(test::rawSql(f, "PRAGMA user_version = 1;", true), "");
         },
         "integrity check"},
        {"our save beside another program's log",
         [](const std::string& f) {
             // The save itself is good here. Its neighbours belong to a database holding a scores
             // table, and reading the file together with that log shows the other program's
             // content.
             makeStore(f, 3);
             const std::string other = f + ".other";
             ASSERT_EQ(test::rawSql(other,
                                    "PRAGMA journal_mode = WAL; CREATE TABLE scores(name, points);"
                                    "INSERT INTO scores VALUES('ann', 3);",
                                    true),
                       "");
             for (const char* side : {"-wal", "-shm"}) {
                 // rename() throws when its source is missing, so the raw connection above must
                 // leave both side files behind. That is what the `true` argument is for in these
                 // cases.
                 fs::rename(other + side, f + side);
             }
             fs::remove(other);
         },
         "another program"},
        {"a log without its file",
         [](const std::string& f) {
             makeStore(f, 3);
             // The late row exists only in the log. Removing the main file afterwards leaves
             // progress that a fresh progress.db of the same name must not silently take over or
             // erase.
             ASSERT_EQ(test::rawSql(f, "INSERT INTO progress VALUES('late', 'int', 7);", true), "");
             fs::remove(f);
         },
         "write-ahead log"},
        {"an empty file with a log",
         [](const std::string& f) {
             makeStore(f, 3);
             ASSERT_EQ(test::rawSql(f, "INSERT INTO progress VALUES('late', 'int', 7);", true), "");
             // Cuts the file to zero bytes but leaves the log. An empty file alone would look like
             // a new database, so the log beside it is what gives the loss away.
             writeBytes(f, "");
         },
         "write-ahead log"},
    };
    return cases;
}

TEST_F(StoreTest, UnreadableFileIsMovedAsideAndAFreshStoreStarts) {
    for (const BrokenCase& c : brokenCases()) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case moved aside, so that the count of moved files below
        // belongs to this case alone.
        fs::remove_all(folder());
        fs::create_directories(folder());
        ASSERT_NO_FATAL_FAILURE(c.make(file()));
        // The file and its log and index, byte for byte, as the damage left them.
        std::map<std::string, std::string> original;
        for (const char* part : {"", "-wal", "-shm", "-journal"}) {
            if (fs::exists(file() + part)) {
                original[part] = readBytes(file() + part);
            }
        }
        ASSERT_FALSE(original.empty());

        Log l;
        l.setQuiet(true);
        Store s;
        ASSERT_TRUE(s.open(folder(), l));
        EXPECT_TRUE(s.persistent());
        EXPECT_TRUE(s.entries().empty());

        std::vector<std::string> found = fileNames(folder());
        std::vector<std::string> moved;
        for (const std::string& name : found) {
            if (name.starts_with("progress.db.broken-")) {
                moved.push_back(folder() + "/" + name);
            }
        }
        ASSERT_EQ(moved.size(), original.size()) << "every part moves along";
        // Removes the part's own suffix from the first moved name to get the shared base. This
        // needs fileNames in sorted order like the map: with only "-shm" and "-wal" present, the
        // first name ends in "-shm" and loses 4 characters.
        const std::string base =
            moved[0].substr(0, moved[0].size() - original.begin()->first.size());
        for (const auto& [part, bytes] : original) {
            SCOPED_TRACE("part '" + std::string(part) + "'");
            ASSERT_TRUE(fs::exists(base + part));
            // The index is SQLite's cache of the log, which a reader may rebuild; the file
            // and its log are kept exactly.
            if (part != "-shm") {
                // Compared as a bool, so a failure doesn't print kilobytes of binary data.
                EXPECT_TRUE(readBytes(base + part) == bytes) << "the moved copy was changed";
            }
        }
        EXPECT_TRUE(s.condition().saving);
        EXPECT_FALSE(s.condition().readOnly);
        // The path reported is the moved main file, or the moved log when there was no main file
        // to move.
        EXPECT_EQ(s.condition().movedAsideTo, base + (original.count("") ? "" : "-wal"));
        EXPECT_EQ(s.condition().problem, "");
        ASSERT_EQ(l.lines().size(), 1u);
        EXPECT_EQ(linesMentioning(l, s.condition().movedAsideTo), 1u);
        EXPECT_EQ(linesMentioning(l, c.why), 1u) << l.lines()[0];
        EXPECT_EQ(l.lines()[0].find('\n'), std::string::npos) << "one event, one line";

        // The new file is a working store.
        s.setInt("fresh", 1);
        s.close();
        Store again;
        Log againLog;
        reopen(again, againLog);
        EXPECT_EQ(again.getInt("fresh"), 1);
        EXPECT_TRUE(againLog.lines().empty());
        size_t movedAgain = 0;
        for (const std::string& name : fileNames(folder())) {
            movedAgain += name.starts_with("progress.db.broken-") ? 1 : 0;
        }
        EXPECT_EQ(movedAgain, moved.size()) << "a second start moves nothing more";
    }
}

TEST_F(StoreTest, SideFilesMoveWithTheBrokenFile) {
    fs::create_directories(folder());
    writeBytes(file(), garbage(4096, 2));
    writeBytes(file() + "-wal", garbage(4096, 3));
    const std::string wal = readBytes(file() + "-wal");
    Store s;
    ASSERT_TRUE(s.open(folder(), log));
    std::vector<std::string> moved = brokenFiles(folder());
    // The count is 1 although the log was moved as well: brokenFiles leaves side files out, so the
    // log is looked up by adding its suffix.
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_TRUE(readBytes(moved[0] + "-wal") == wal) << "the log beside it was lost";
    // The fresh store may have a log of its own under this name, so its presence alone is fine.
    // Only the old garbage content must not be there.
    EXPECT_FALSE(fs::exists(file() + "-wal") && readBytes(file() + "-wal") == wal);
    EXPECT_EQ(log.lines().size(), 1u);
    s.setInt("fresh", 1);
    s.close();
    Store again;
    Log againLog;
    reopen(again, againLog);
    EXPECT_EQ(again.getInt("fresh"), 1);
}

TEST_F(StoreTest, ASecondBreakageKeepsTheFirstMovedFile) {
    fs::create_directories(folder());
    // The two breakages follow each other at once, so names built from a coarse clock alone would
    // collide and the second move would overwrite the first file.
    for (unsigned seed : {10u, 11u}) {
        writeBytes(file(), garbage(2048, seed));
        Store s;
        ASSERT_TRUE(s.open(folder(), log));
    }
    std::vector<std::string> moved = brokenFiles(folder());
    ASSERT_EQ(moved.size(), 2u);
    std::vector<std::string> contents = {readBytes(moved[0]), readBytes(moved[1])};
    // Sorted by content, because the order of the moved names need not follow the order of the
    // seeds.
    std::sort(contents.begin(), contents.end());
    std::vector<std::string> expected = {garbage(2048, 10), garbage(2048, 11)};
    std::sort(expected.begin(), expected.end());
    EXPECT_TRUE(contents == expected) << "a moved file was overwritten";
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(StoreTest, BadRowsAreSkippedWithAWarning) {
    // An empty save supplies the real table, so the rows below meet the schema that the store
    // itself creates.
    makeStore(file(), 0);
    struct Case {
        const char* key;
        const char* row;
    };
    // Each row breaks one rule for type and value. 2147483648 and -2147483649 lie one beyond the
    // int32 range, while the good row's 2147483647 is the largest value that fits. '12' is text
    // under an int type, and 12 is a number under a string type.
    const std::vector<Case> bad = {
        {"float", "('float', 'float', 1.5)"},
        {"toobig", "('toobig', 'int', 2147483648)"},
        {"toosmall", "('toosmall', 'int', -2147483649)"},
        {"intastext", "('intastext', 'int', '12')"},
        {"stringasint", "('stringasint', 'string', 12)"},
        {"blobtype", "('blobtype', x'00', 1)"},
    };
    std::string sql =
        "INSERT INTO progress VALUES ('good', 'int', 2147483647), "
        "('name', 'string', 'Sunny')";
    for (const Case& c : bad) {
        sql += std::string(", ") + c.row;
    }
    rawExec(file(), sql);

    Store s;
    ASSERT_TRUE(s.open(folder(), log));
    EXPECT_EQ(s.getInt("good"), INT32_MAX);
    EXPECT_EQ(s.getString("name"), "Sunny");
    EXPECT_EQ(s.entries().size(), 2u);
    for (const Case& c : bad) {
        SCOPED_TRACE(c.key);
        EXPECT_FALSE(s.hasKey(c.key));
        // The key is searched with its quotes, so the word "float" elsewhere in a message doesn't
        // count as naming the key.
        EXPECT_EQ(linesMentioning(log, std::string("'") + c.key + "'"), 1u);
    }
    EXPECT_EQ(log.lines().size(), bad.size());
    // Bad rows cost only themselves: the file stays in place and the good rows are loaded.
    EXPECT_TRUE(brokenFiles(folder()).empty());
}

TEST_F(StoreTest, UnwritableFolderKeepsProgressInMemory) {
    // Root writes into read-only folders, so unwritable means: under a regular file.
    const std::string regular = dir.str() + "/afile";
    writeBytes(regular, "not a folder");
    // One target needs a folder created beneath a file, the other is the file itself. Both must
    // fail, and the file must keep its content.
    for (const std::string& target : {regular + "/sub", regular}) {
        SCOPED_TRACE(target);
        Log l;
        l.setQuiet(true);
        Store s;
        EXPECT_FALSE(s.open(target, l));
        EXPECT_FALSE(s.persistent());
        EXPECT_EQ(s.path(), "");
        EXPECT_FALSE(s.condition().saving);
        EXPECT_EQ(s.condition().folder, target);
        EXPECT_NE(s.condition().problem, "");
        EXPECT_EQ(s.condition().movedAsideTo, "");
        ASSERT_EQ(l.lines().size(), 1u);
        EXPECT_EQ(linesMentioning(l, target), 1u);
        EXPECT_EQ(linesMentioning(l, "memory"), 1u);

        s.setInt("coins", 5);
        s.setString("farm", "Sunny");
        EXPECT_EQ(s.pendingCount(), 2u);
        s.commit();
        // Without a file, commit() still clears the pending list and the values stay readable. It
        // also adds no log line, so the player gets one warning, not one for each frame.
        EXPECT_EQ(s.pendingCount(), 0u);
        EXPECT_EQ(s.getInt("coins"), 5);
        EXPECT_EQ(s.getString("farm"), "Sunny");
        EXPECT_EQ(s.entries().size(), 2u);
        s.close();
        EXPECT_EQ(s.getInt("coins"), 5);
        EXPECT_EQ(l.lines().size(), 1u);
    }
    EXPECT_EQ(readBytes(regular), "not a folder");
}

// The game in a child process: frame after frame, every key gets the frame number and
// the frame is committed, until the parent kills it. With `report` set, the frame number of
// the first commit goes down that pipe once it is in the file.
[[noreturn]] void playFrames(const std::string& folder, int report) {
    alarm(60);  // never outlive a parent that failed to kill us
    Log log;
    log.setQuiet(true);
    Store s;
    // _exit is used because this is a forked copy of the test process: a normal exit would run the
    // parent's exit handlers and flush its buffers a second time. The codes 2 and 3 show up in the
    // status that killAndReap prints.
    if (!s.open(folder, log)) {
        _exit(2);
    }
    const std::vector<std::string> keys = {"k0", "k1", "k2", "k3", "k4",
                                           "k5", "k6", "k7", "k8", "k9"};
    // Resumes after the last saved frame, so a new save starts at 1 and one that ended at 57 goes
    // on at 58. The number changes with every frame, which gives each commit all eleven values to
    // write.
    for (int32_t frame = s.getInt("frame") + 1;; ++frame) {
        for (const std::string& k : keys) {
            s.setInt(k, frame);
        }
        s.setInt("frame", frame);
        s.commit();
        if (report >= 0) {
            // A pending count above 0 would mean the commit didn't take, and reporting that frame
            // would make the parent expect data that was not saved.
            if (s.pendingCount() != 0 || ::write(report, &frame, sizeof frame) != sizeof frame) {
                _exit(3);
            }
            close(report);
            report = -1;
        }
    }
}

// Waits for the frame a child reports; nullopt when it ended first.
std::optional<int32_t> firstCommit(int fd) {
    int32_t frame = 0;
    size_t got = 0;
    while (got < sizeof frame) {
        ssize_t n = ::read(fd, reinterpret_cast<char*>(&frame) + got, sizeof frame - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return std::nullopt;
        }
        got += static_cast<size_t>(n);
    }
    return frame;
}

// Opens the store the way the next start does and checks that the last frame is whole;
// the frame found, -1 for an empty store.
int32_t frameAfterKill(const std::string& folder) {
    Log l;
    l.setQuiet(true);
    Store s;
    EXPECT_TRUE(s.open(folder, l));
    // The streamed lines()[0] is evaluated only when the check fails, which is when a line exists.
    EXPECT_TRUE(l.lines().empty()) << l.lines()[0];
    EXPECT_TRUE(brokenFiles(folder).empty()) << "a good save was moved aside";
    // The frame and the ten keys share the default -1, so a store without any commit passes the
    // loop too. After a commit all of them must hold one number; 58 beside 57 would mean that half
    // a transaction was kept.
    const int32_t frame = s.getInt("frame", -1);
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(s.getInt("k" + std::to_string(k), -1), frame) << "k" << k << ": a torn frame";
    }
    // Ten keys plus "frame" itself.
    EXPECT_EQ(s.entries().size(), frame == -1 ? 0u : 11u);
    return frame;
}

// playFrames doesn't return, so the child can't fall through into the test code. A failed fork
// gives -1, which callers must check before using the result.
pid_t startPlaying(const std::string& folder, int report) {
    pid_t child = fork();
    if (child == 0) {
        playFrames(folder, report);
    }
    return child;
}

// Needs a real child id: kill() with -1 would signal every process it may reach. Waiting for the
// child matters as much as killing it, because the store is opened next and the old process must
// be gone. Any end other than SIGKILL, such as the alarm or an early _exit, fails the test.
void killAndReap(pid_t child) {
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the game ended by itself, status " << status;
}

// The folder is kept between runs, so each child recovers what the last kill left behind and plays
// on from there. The fixed seed repeats the delays, though the exact point of each kill still
// depends on scheduling.
TEST_F(StoreTest, KillAtAnyMomentLeavesOneWholeCommit) {
    constexpr int kRuns = 40;
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> delayUs(0, 20000);
    int32_t lastFrame = -1;
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = startPlaying(folder(), pipeFds[1]);
        ASSERT_GE(child, 0);
        // With this copy open, firstCommit would wait forever on a child that died without
        // reporting.
        close(pipeFds[1]);
        // The kill lands at a random moment after the child has saved a frame of its own,
        // however slow the machine is, so every run has something to keep.
        const std::optional<int32_t> committed = firstCommit(pipeFds[0]);
        close(pipeFds[0]);
        if (committed) {
            usleep(static_cast<useconds_t>(delayUs(rng)));
        }
        // The child is killed and reaped before the check on `committed`, so a failed run doesn't
        // leave it playing.
        ASSERT_NO_FATAL_FAILURE(killAndReap(child));
        ASSERT_TRUE(committed) << "the game never committed a frame";
        // Frames only grow: if the last run ended at 57, this child must begin at 58 or progress
        // was lost between the runs.
        EXPECT_GT(*committed, lastFrame);

        const int32_t frame = frameAfterKill(folder());
        // A commit that finished before the kill is never lost.
        EXPECT_GE(frame, *committed);
        lastFrame = frame;
    }
}

TEST_F(StoreTest, KillWhileTheSaveIsMadeLeavesAStoreThatOpens) {
    constexpr int kRuns = 30;
    std::mt19937 rng(20240612);
    // Making the file takes a few milliseconds; the kills spread over that time.
    std::uniform_int_distribution<int> delayUs(0, 4000);
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        // Unlike the test above, every run starts without a folder, so the kill can land while the
        // folder, the file or its table is being made.
        fs::remove_all(folder());
        const pid_t child = startPlaying(folder(), -1);
        ASSERT_GE(child, 0);
        usleep(static_cast<useconds_t>(delayUs(rng)));
        ASSERT_NO_FATAL_FAILURE(killAndReap(child));
        // The frame returned is ignored, because an empty store and any whole frame are both good
        // outcomes here. The checks inside the call are what count: it must open with no log line
        // and nothing moved aside.
        frameAfterKill(folder());
    }
}

}  // namespace
}  // namespace fg
