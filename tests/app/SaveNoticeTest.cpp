// What the window says about the saves: a damaged save moved aside is announced with the
// name of the copy, progress that cannot be saved with the folder and the reason; both in
// the UI model and in the log, and the OK button puts the notice away.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/Game.h"
#include "flow/SaveNotice.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"
#include "platform/ui/Ui.h"
#include "support/TempDir.h"

using namespace fg;

namespace {

/// A fresh game on `saveDir`, run for a few frames.
std::unique_ptr<Game> startGame(const std::string& saveDir) {
    GameOptions o;
    o.quiet = true;
    o.saveDir = saveDir;
    auto game = std::make_unique<Game>(o);
    for (int i = 0; i < 5; ++i) {
        game->runFrame(1.0f / 60);
    }
    return game;
}

/// The notice as the UI shows it: its text, or empty when it is not on screen.
std::string noticeOnScreen(Engine& e) {
    GameObject* box = e.find("NoticeCanvas/SaveNotice", true);
    if (!box || !box->activeInHierarchy()) {
        return {};
    }
    const Text* t = e.ui().findText(*box->findChild("Message"));
    return t ? t->text : std::string();
}

TEST(SaveNoticeTest, WordsForEachCondition) {
    struct Case {
        bool saving;
        const char* folder;
        const char* problem;
        const char* moved;
        std::string text;
    };
    const Case cases[] = {
        {true, "/home/p/.local/share/farmgame", "", "", ""},
        {false, "", "no save folder", "", ""},  // a run without saves, on purpose
        {false, "/srv/saves", "cannot write to the save folder (Permission denied)", "",
         "Progress cannot be saved: cannot write to the save folder (Permission denied). What "
         "you play now lasts until you quit.\nSave folder: /srv/saves"},
        {true, "/s", "", "/s/progress.db.broken-20261224-101500",
         "Your saved progress could not be read. It was moved aside to "
         "progress.db.broken-20261224-101500 and a new save was started.\nSave folder: /s"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SaveNotice::textFor(c.saving, c.folder, c.problem, c.moved), c.text);
    }
}

TEST(SaveNoticeTest, ADamagedSaveIsAnnouncedWithTheNameOfItsCopy) {
    test::TempDir dir("fg-notice");
    std::ofstream(dir.str() + "/progress.db") << "this is not a database, just words";
    auto game = startGame(dir.str());
    Engine& e = game->engine();
    const std::string copy = e.store().condition().movedAsideTo;
    ASSERT_FALSE(copy.empty());
    EXPECT_TRUE(std::filesystem::exists(copy));
    const std::string text = noticeOnScreen(e);
    EXPECT_NE(text.find("moved aside to " + std::filesystem::path(copy).filename().string()),
              std::string::npos)
        << text;
    EXPECT_TRUE(e.log().contains("save notice: Your saved progress could not be read"));
    // The OK button puts it away, as a tap.
    std::string why;
    ASSERT_TRUE(e.ui().click(*e.find("NoticeCanvas/SaveNotice/OkButton", true), &why)) << why;
    for (int i = 0; i < 3; ++i) {
        game->runFrame(1.0f / 60);
    }
    EXPECT_EQ(noticeOnScreen(e), "");
    // It stays away on the next scene too, and a healthy save says nothing.
    game.reset();
    auto again = startGame(dir.str());
    EXPECT_EQ(noticeOnScreen(again->engine()), "");
    EXPECT_FALSE(again->engine().log().contains("save notice"));
}

TEST(SaveNoticeTest, AFolderThatCannotBeMadeIsNamedWithTheReason) {
    test::TempDir dir("fg-notice");
    std::ofstream(dir.str() + "/in-the-way") << "a file where the save folder should be";
    const std::string folder = dir.str() + "/in-the-way/farmgame";
    auto game = startGame(folder);
    const std::string text = noticeOnScreen(game->engine());
    EXPECT_NE(text.find("Progress cannot be saved: cannot create the save folder"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Save folder: " + folder), std::string::npos) << text;
    EXPECT_TRUE(game->engine().log().contains("save notice: Progress cannot be saved"));
    // The notice stays over the next scenes until the player puts it away.
    game->engine().loadScene("MainMenu");
    for (int i = 0; i < 3; ++i) {
        game->runFrame(1.0f / 60);
    }
    EXPECT_NE(noticeOnScreen(game->engine()), "");
}

/// Runs `check` in a child process as a user who cannot write `folder` (the nobody user
/// when the tests run as root, for whom permissions do not count); its exit status.
template <class F>
int asUserWhoCannotWrite(const std::string& folder, F check) {
    chmod(folder.c_str(), 0555);
    pid_t pid = fork();
    if (pid == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(77);
        }
        _exit(check());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    chmod(folder.c_str(), 0755);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

TEST(SaveNoticeTest, AReadOnlySaveFolderIsNamedInTheWindowAndTheLog) {
    test::TempDir dir("fg-notice");
    chmod(dir.str().c_str(), 0755);
    const std::string folder = dir.str() + "/save";
    std::filesystem::create_directories(folder);
    int status = asUserWhoCannotWrite(folder, [&] {
        auto game = startGame(folder);
        const std::string text = noticeOnScreen(game->engine());
        if (text.find("Progress cannot be saved") == std::string::npos) {
            return 1;
        }
        if (text.find("Save folder: " + folder) == std::string::npos) {
            return 2;
        }
        if (!game->engine().log().contains("save notice: Progress cannot be saved")) {
            return 3;
        }
        return 0;
    });
    if (status == 77) {
        GTEST_SKIP() << "cannot become a user without rights here";
    }
    EXPECT_EQ(status, 0) << "1: no notice, 2: no folder in it, 3: not in the log";
}

/// Runs `check` in a child process as the nobody user (when the tests run as root, for whom
/// permissions do not count); its exit status, 77 when the child cannot become nobody.
template <class F>
int asNobody(F check) {
    pid_t pid = fork();
    if (pid == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(77);
        }
        _exit(check());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

/// The whole file as bytes, to show a save left exactly as it was.
std::string bytesOf(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SaveNoticeTest, ASaveThatCanBeReadButNotWrittenIsPlayedFromAndLeftAsItWas) {
    struct Case {
        const char* name;
        mode_t folderMode;
        mode_t fileMode;
    };
    // Left by a run under sudo: the folder or the file belongs to someone else.
    const Case cases[] = {
        {"read-only save folder", 0555, 0666},
        {"read-only progress.db", 0777, 0644},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir("fg-notice");
        chmod(dir.str().c_str(), 0755);
        const std::string folder = dir.str() + "/save";
        {
            auto game = startGame(folder);
            game->engine().store().setInt("totalCash", 1234);
            game->engine().store().setString("Sound", "muted");
            game->engine().store().commit();
        }
        const std::string file = folder + "/progress.db";
        ASSERT_TRUE(std::filesystem::exists(file));
        const std::string before = bytesOf(file);
        chmod(file.c_str(), c.fileMode);
        chmod(folder.c_str(), c.folderMode);
        int status = asNobody([&] {
            auto game = startGame(folder);
            Store& st = game->engine().store();
            if (st.getInt("totalCash") != 1234 || st.getString("Sound") != "muted") {
                return 1;
            }
            if (!st.condition().readOnly || st.condition().saving) {
                return 2;
            }
            const std::string text = noticeOnScreen(game->engine());
            if (text.find("Progress cannot be saved") == std::string::npos ||
                text.find("Save folder: " + folder) == std::string::npos) {
                return 3;
            }
            if (!game->engine().log().contains("save notice: Progress cannot be saved")) {
                return 4;
            }
            // Playing on changes the run's memory only.
            st.setInt("totalCash", 1334);
            game->runFrame(1.0f / 60);
            return st.getInt("totalCash") == 1334 ? 0 : 5;
        });
        if (status == 77) {
            GTEST_SKIP() << "cannot become a user without rights here";
        }
        EXPECT_EQ(status, 0) << "1: progress not read, 2: not reported read-only, 3: no notice "
                                "with the folder, 4: not in the log, 5: changes not kept in memory";
        chmod(folder.c_str(), 0755);
        chmod(file.c_str(), 0644);
        EXPECT_TRUE(bytesOf(file) == before) << "the save was changed";
        EXPECT_TRUE(std::filesystem::exists(file)) << "the save was moved";
    }
}

}  // namespace
