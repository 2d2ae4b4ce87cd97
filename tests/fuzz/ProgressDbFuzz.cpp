// Fuzzing the opening of a damaged save: any bytes as progress.db (and, after the first four
// bytes that give its length, as its write-ahead log) open without a crash; a store that
// opens saving keeps what it commits across a restart, and the lives open on it too.

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/store/Store.h"
#include "services/LivesService.h"

namespace {

namespace fs = std::filesystem;

// One save folder for the whole run, emptied before every input and removed at exit.
struct Folder {
    std::string path;
    Folder() {
        path = (fs::temp_directory_path() / "fuzz-progress-XXXXXX").string();
        if (!mkdtemp(path.data())) {
            std::abort();
        }
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

const std::string& folder() {
    static const Folder f;
    return f.path;
}

void write(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& dir = folder();
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        fs::remove_all(e.path(), ec);
    }
    const std::string file = dir + "/progress.db";
    size_t mainSize = size;
    const uint8_t* rest = data;
    if (size >= 4) {
        uint32_t n = 0;
        std::memcpy(&n, data, 4);
        mainSize = n % (size - 4 + 1);
        rest = data + 4;
    }
    write(file, rest, mainSize);
    if (rest + mainSize < data + size) {
        write(file + "-wal", rest + mainSize, static_cast<size_t>(data + size - rest - mainSize));
    }

    fg::Log log;
    log.setQuiet(true);
    bool saving = false;
    {
        fg::Store store;
        saving = store.open(dir, log);
        if (saving != store.condition().saving) {
            broken("open() and the condition disagree");
        }
        for (const fg::Store::Entry& e : store.entries()) {
            if (store.hasKey(e.key) != true) {
                broken("an entry that is not a key");
            }
        }
        fg::LivesService lives([] { return int64_t{1767225600}; });
        lives.open(store.path(), log);
        lives.consumeLife();
        store.setInt("fuzz.cash", 42);
        store.setString("fuzz.name", "farm");
        store.commit();
        lives.close();
        store.close();
    }
    if (saving) {
        fg::Store again;
        fg::Log againLog;
        againLog.setQuiet(true);
        if (!again.open(dir, againLog) || again.getInt("fuzz.cash") != 42 ||
            again.getString("fuzz.name") != "farm") {
            broken("a save that opened saving lost its commit");
        }
        // Its own file is neither damage nor trouble the next time (bad rows stay skipped).
        if (!again.condition().saving || !again.condition().movedAsideTo.empty()) {
            broken("the store's own file was refused at the next start");
        }
    }
    return 0;
}
