// The quality switch of the settings panel: it shows the quality in use, switches between
// low and high, and keeps the choice in the save folder's settings.ini (the player's other
// lines untouched) for the next game; an unknown quality in the file is refused.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "menu/GraphicsQuality.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/store/Settings.h"
#include "platform/ui/Ui.h"
#include "state/GameSettings.h"
#include "support/TempDir.h"
#include "support/TestGame.h"

namespace fg::testing {
namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(GraphicsQualityTest, TheSwitchShowsSwitchesAndKeepsTheQuality) {
    test::TempDir dir("quality");
    const std::string file = dir.str() + "/settings.ini";
    std::ofstream(file) << "# mine\nrate_url = https://example.org/rate\n";
    TestGame g;
    declareGameSettings(g.engine.settings());
    g.engine.settings().load(file, g.engine.log());
    EXPECT_EQ(g.engine.settings().get(settings::graphicsQuality), "auto");

    Scene& s = g.engine.activeScene();
    GameObject* panel = s.createObject("Panel");
    auto* q = panel->addComponent<GraphicsQuality>();
    q->label = s.createObject("Label", panel)->addComponent<Text>();
    g.engine.runFrame(1.0f / 60);
    EXPECT_EQ(q->label->text, "GRAPHICS AUTO") << "nothing has drawn a frame yet";

    // The drawing resolved it to low, as on a software renderer.
    g.engine.settings().set(settings::graphicsQuality, "low");
    g.engine.runFrame(1.0f / 60);
    EXPECT_EQ(q->label->text, "GRAPHICS LOW");
    q->Toggle();
    EXPECT_EQ(q->quality(), "high");
    EXPECT_EQ(q->label->text, "GRAPHICS HIGH");
    std::string kept = readFile(file);
    EXPECT_NE(kept.find("graphics_quality = high"), std::string::npos) << kept;
    EXPECT_NE(kept.find("rate_url = https://example.org/rate"), std::string::npos) << kept;
    EXPECT_NE(kept.find("# mine"), std::string::npos) << kept;
    q->Toggle();
    EXPECT_EQ(q->quality(), "low");
    kept = readFile(file);
    EXPECT_NE(kept.find("graphics_quality = low"), std::string::npos) << kept;
    EXPECT_EQ(kept.find("graphics_quality = high"), std::string::npos) << "one line, rewritten";

    // The next game starts with it.
    Settings next;
    declareGameSettings(next);
    Log log;
    log.setQuiet(true);
    next.load(file, log);
    EXPECT_EQ(next.get(settings::graphicsQuality), "low");
}

TEST(GraphicsQualityTest, AQualityTheGameDoesNotKnowIsRefusedWithItsLine) {
    Settings s;
    declareGameSettings(s);
    Log log;
    log.setQuiet(true);
    s.loadText("graphics_quality = ultra\n", "settings.ini", log);
    EXPECT_EQ(s.get(settings::graphicsQuality), "auto");
    bool named = false;
    for (const auto& line : log.lines()) {
        named |= line.find("settings.ini") != std::string::npos &&
                 line.find("graphics_quality") != std::string::npos;
    }
    EXPECT_TRUE(named);
}

}  // namespace
}  // namespace fg::testing
