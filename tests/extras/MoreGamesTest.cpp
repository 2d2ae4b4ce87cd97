// The panel of the maker's other games: each of its five buttons opens its own address
// from the settings (a settings.ini may replace it), through the checked opener.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "menu/MoreGames.h"
#include "menu/mainmenuScript.h"
#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"
#include "platform/store/Settings.h"
#include "state/GameSettings.h"
#include "support/TempDir.h"
#include "support/TestGame.h"

using namespace fg;

namespace {

// The engine's opener is replaced by one that stores the address in opened and reports success, so
// the tests see exactly what would be opened and no browser starts.
class MoreGamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The settings have to be declared before a test or the panel reads an address from them.
        declareGameSettings(engine.settings());
        engine.application().setOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        engine.addScene("Menu", [this](Scene& s) {
            GameObject* o = s.createObject("MoreGamesPanel");
            more = o->addComponent<MoreGames>();
            // The panel is the component's own object and starts hidden. OpenGame still works on
            // it, since the tests call it directly.
            more->panel = o;
            o->setActive(false);
        });
        engine.loadScene("Menu");
        engine.runFrame(1.0f / 60);
    }
    // Calls the operation by name with one integer argument, through the operation table and not
    // as a direct C++ call.
    void openGame(int n) {
        const OpInfo* op = more->classInfo().op("OpenGame", 1);
        ASSERT_NE(op, nullptr);
        std::vector<Value> args{Value(n)};
        ASSERT_TRUE(op->call(*more, args));
    }

    fg::testing::TestGame game;
    Engine& engine = game.engine;
    MoreGames* more = nullptr;
    std::vector<std::string> opened;
};

// Each number must open exactly one address, equal to its own setting. The set drops duplicates,
// so two numbers that share an address would leave fewer than five entries.
TEST_F(MoreGamesTest, EachButtonOpensItsOwnGame) {
    std::set<std::string> seen;
    for (int n = 1; n <= MoreGames::kGames; ++n) {
        openGame(n);
        ASSERT_EQ(opened.size(), static_cast<size_t>(n));
        EXPECT_EQ(opened.back(), engine.settings().get(settings::otherGameUrl(n)));
        EXPECT_TRUE(opened.back().starts_with("https://")) << opened.back();
        seen.insert(opened.back());
    }
    EXPECT_EQ(seen.size(), 5u) << "five different games";
}

// 0 and 6 lie just outside the range of 1 to 5, and -1 covers negative input. Each is reported in
// the log with its number, and the opener is not reached.
TEST_F(MoreGamesTest, ANumberOutsideTheFiveOpensNothing) {
    for (int n : {0, 6, -1}) {
        openGame(n);
        EXPECT_TRUE(engine.log().contains("more games: there is no game " + std::to_string(n)))
            << n;
    }
    EXPECT_TRUE(opened.empty());
}

// One file holds an acceptable line and a refused one, which shows that the refusal concerns that
// line alone: game 2 moves to its new address while game 3 keeps the old one.
TEST_F(MoreGamesTest, TheSettingsFileMayMoveAGameButNotToAnUnsafeAddress) {
    test::TempDir dir("fg-more-games");
    const std::string file = dir.str() + "/settings.ini";
    // The stream is a temporary that closes at the end of this statement, so the file is
    // completely written before load() reads it.
    std::ofstream(file) << "other_game_2_url = https://store.example/bus\n"
                        << "other_game_3_url = file:///etc/passwd\n";
    // Read before the file is loaded, to have the default to compare with.
    const std::string third = engine.settings().get(settings::otherGameUrl(3));
    engine.settings().load(file, engine.log());
    openGame(2);
    openGame(3);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], "https://store.example/bus");
    EXPECT_EQ(opened[1], third) << "the refused line keeps the default";
}

TEST_F(MoreGamesTest, OpenAndCloseShowAndHideThePanel) {
    GameObject* panel = more->gameObject();
    more->Open();
    EXPECT_TRUE(panel->activeInHierarchy());
    more->Close();
    EXPECT_FALSE(panel->activeInHierarchy());
}

// The task levels' menu: its "more" opens the panel when the menu has one, else the store
// page of the maker's games.
TEST_F(MoreGamesTest, TheTaskMenusMoreOpensThePanel) {
    // This menu has a panel and the next one has none, which takes more() down both of its paths.
    engine.addScene("Main Menu", [](Scene& s) {
        s.createObject("Menu")->addComponent<mainmenuScript>();
        GameObject* p = s.createObject("MoreGamesPanel");
        p->addComponent<MoreGames>()->panel = p;
        p->setActive(false);
    });
    engine.addScene("Bare Menu",
                    [](Scene& s) { s.createObject("Menu")->addComponent<mainmenuScript>(); });
    for (const char* scene : {"Main Menu", "Bare Menu"}) {
        SCOPED_TRACE(scene);
        engine.loadScene(scene);
        engine.runFrame(1.0f / 60);
        // Cleared for each scene, so the counts below belong to one call of more().
        opened.clear();
        auto* menu = engine.findObjectOfType<mainmenuScript>();
        ASSERT_NE(menu, nullptr);
        menu->more();
        // The search includes inactive objects, so a panel that failed to open is still found and
        // fails the check, and is not mistaken for a menu without one.
        if (GameObject* p = engine.find("MoreGamesPanel", true)) {
            EXPECT_TRUE(p->activeInHierarchy());
            EXPECT_TRUE(opened.empty());
        } else {
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0], engine.settings().get(settings::moreGamesUrl));
        }
    }
}

}  // namespace
