// The progress store against what it is built from: a read against a plain hash map,
// a frame's commit of 10 keys against raw SQLite doing the same transaction.

#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <stdlib.h>
#include "support/TempDir.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "Baseline.h"
#include "platform/core/Log.h"
#include "platform/store/Store.h"

namespace {

namespace fs = std::filesystem;

using TempDir = fg::test::TempDir;

// A save of a few hundred keys, about what a played farm holds.
constexpr int kFillKeys = 300;
// Both commit benchmarks write this many keys per iteration, so their item rates can be compared
// directly.
constexpr int kFrameKeys = 10;
// Must be one of the filled keys, "field.0.crop" to "field.299.crop", so that both read benchmarks
// time a hit; the value found is 42.
const char* const kReadKey = "field.42.crop";

// Gives "tractor.part0" to "tractor.part9". Callers build the list before their timed loop, so
// making the strings is not measured.
std::vector<std::string> frameKeys() {
    std::vector<std::string> keys;
    for (int i = 0; i < kFrameKeys; ++i) {
        keys.push_back("tractor.part" + std::to_string(i));
    }
    return keys;
}

void BM_StoreRead(benchmark::State& state) {
    fg::bench::against(state, "BM_HashMapRead");
    fg::Log log;
    log.setQuiet(true);
    fg::Store store;
    store.open("", log);
    for (int i = 0; i < kFillKeys; ++i) {
        store.setInt("field." + std::to_string(i) + ".crop", i);
    }
    std::string_view key = kReadKey;
    for (auto _ : state) {
        // Keeps the compiler from treating the key as a known constant and moving the lookup out
        // of the loop.
        benchmark::DoNotOptimize(key);
        benchmark::DoNotOptimize(store.getInt(key));
    }
    state.counters["reads"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StoreRead);

void BM_HashMapRead(benchmark::State& state) {
    std::unordered_map<std::string, int> map;
    for (int i = 0; i < kFillKeys; ++i) {
        map["field." + std::to_string(i) + ".crop"] = i;
    }
    // Built once, as a caller holding a std::string key would.
    const std::string key = kReadKey;
    for (auto _ : state) {
        benchmark::DoNotOptimize(key);
        auto it = map.find(key);
        // A missing key would count as 0 rather than dereference the end iterator.
        benchmark::DoNotOptimize(it == map.end() ? 0 : it->second);
    }
    state.counters["reads"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HashMapRead);

void BM_StoreCommitNothing(benchmark::State& state) {
    fg::bench::against(state, "BM_HashMapRead");
    TempDir dir;
    fg::Log log;
    log.setQuiet(true);
    fg::Store store;
    if (!store.open(dir.str(), log)) {
        state.SkipWithError("cannot open the store");
        return;
    }
    // Writes one key and commits it before the timing starts, so the timed commits find nothing
    // newly set.
    store.setInt("coins", 1);
    store.commit();
    for (auto _ : state) {
        store.commit();
    }
}
BENCHMARK(BM_StoreCommitNothing);

// Times the ten setInt calls together with the commit, as the raw version times its binds and
// upserts. The store is declared after the directory and so is destroyed before it.
void BM_StoreCommit10(benchmark::State& state) {
    fg::bench::against(state, "BM_RawSqliteCommit10");
    TempDir dir;
    fg::Log log;
    log.setQuiet(true);
    fg::Store store;
    if (!store.open(dir.str(), log)) {
        state.SkipWithError("cannot open the store");
        return;
    }
    const std::vector<std::string> keys = frameKeys();
    int32_t frame = 0;
    for (auto _ : state) {
        // A new number each iteration means that every key really changes: the first commit writes
        // 1 to all ten, the second 2.
        ++frame;
        for (const std::string& k : keys) {
            store.setInt(k, frame);
        }
        store.commit();
    }
    state.counters["commits"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // Counts keys, not commits: 1000 iterations report 10000 items.
    state.SetItemsProcessed(state.iterations() * kFrameKeys);
}
BENCHMARK(BM_StoreCommit10)->Unit(benchmark::kMicrosecond);

void BM_RawSqliteCommit10(benchmark::State& state) {
    TempDir dir;
    const std::string file = dir.str() + "/progress.db";
    sqlite3* db = nullptr;
    // The table is only created if the open succeeded. SQLite can hand back a handle even from a
    // failed open, so the error path closes it too, and closing a null handle does nothing.
    if (sqlite3_open_v2(file.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK ||
        sqlite3_exec(db,
                     "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
                     "CREATE TABLE progress(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL,"
                     " value) WITHOUT ROWID;",
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot open the database");
        sqlite3_close(db);
        return;
    }
    // The three statements are compiled once and reused, which keeps SQL parsing out of the timed
    // loop.
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* end = nullptr;
    sqlite3_prepare_v2(db, "BEGIN IMMEDIATE", -1, &begin, nullptr);
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO progress(key, type, value) VALUES(?1, ?2, ?3)",
                       -1, &upsert, nullptr);
    sqlite3_prepare_v2(db, "COMMIT", -1, &end, nullptr);
    const std::vector<std::string> keys = frameKeys();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        // IMMEDIATE takes the write lock here rather than at the first upsert.
        sqlite3_step(begin);
        sqlite3_reset(begin);
        for (const std::string& k : keys) {
            // SQLITE_STATIC makes SQLite keep the pointer without copying the text, so `keys` must
            // stay alive and unchanged while the statement uses it.
            sqlite3_bind_text(upsert, 1, k.data(), static_cast<int>(k.size()), SQLITE_STATIC);
            sqlite3_bind_text(upsert, 2, "int", 3, SQLITE_STATIC);
            sqlite3_bind_int(upsert, 3, frame);
            sqlite3_step(upsert);
            // A stepped statement must be reset before it can take new bindings for the next key.
            sqlite3_reset(upsert);
        }
        // COMMIT returns no rows, so SQLITE_DONE is its success result. After SkipWithError the
        // loop has to be left by hand, and the cleanup below still runs.
        if (sqlite3_step(end) != SQLITE_DONE) {
            state.SkipWithError("commit failed");
            break;
        }
        sqlite3_reset(end);
    }
    // Statements go before the connection: sqlite3_close refuses to close while any are still
    // unfinalized.
    sqlite3_finalize(begin);
    sqlite3_finalize(upsert);
    sqlite3_finalize(end);
    sqlite3_close(db);
    state.counters["commits"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetItemsProcessed(state.iterations() * kFrameKeys);
}
BENCHMARK(BM_RawSqliteCommit10)->Unit(benchmark::kMicrosecond);

}  // namespace
