// The farm level's looks follow the player's choices: the tractor wears the paint chosen in
// the garage, the ground the mode's landscape and the fields the level's crop.

#include <gtest/gtest.h>

#include "app/Game.h"
#include "platform/core/GameObject.h"
#include "platform/engine/Engine.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/Texture.h"
#include "platform/store/Store.h"
#include "platform/ui/Ui.h"
#include "services/ProcessServices.h"
#include "state/SharedState.h"

using namespace fg;

namespace {

struct Looks {
    std::string body;
    Color ground;
    bool city = false;
    Color field;
};

Looks looksOf(int tractor, int mode, int level) {
    GameOptions opt;
    opt.quiet = true;
    opt.startScene = "GP1";
    Game game(opt);
    GuiManagersShared::lvlNumber = level;  // set in the new process, before its first frame
    Engine& e = game.engine();
    e.store().setInt("carselectednow", tractor);
    e.store().setInt("modeselect", mode);
    for (int i = 0; i < 3; ++i) {
        game.runFrame(1.0f / 60);
    }
    auto texOf = [&e](const char* path) {
        return e.find(path, true)->getComponent<MeshRenderer>()->sharedMaterial()->mainTexture;
    };
    Looks l;
    l.body = texOf("TractorRig/Tractor/Body")->name;
    l.ground = texOf("Ground")->getPixel(0, 0);
    l.city = e.find("World/CityScenery", true)->activeSelf();
    auto field = texOf("World/Field1");
    l.field = field ? field->getPixel(0, 0) : Color::clear();
    return l;
}

TEST(FarmSkinsTest, TractorWearsTheChosenPaint) {
    for (int k : {0, 7, 19}) {
        EXPECT_EQ(looksOf(k, 1, 1).body, "tractor body " + std::to_string(k));
    }
    EXPECT_EQ(looksOf(25, 1, 1).body, "tractor body 0") << "out of range changes nothing";
}

TEST(FarmSkinsTest, GroundFollowsTheModeAndFieldsTheLevel) {
    Looks mountain = looksOf(0, 1, 1);
    Looks city = looksOf(0, 2, 1);
    Looks snow = looksOf(0, 4, 1);
    EXPECT_FALSE(mountain.city);
    EXPECT_TRUE(city.city);
    EXPECT_FALSE(snow.city);
    EXPECT_GT(snow.ground.b, mountain.ground.b) << "snow is whiter than the meadow";
    EXPECT_GT(mountain.ground.g, mountain.ground.b);
    Looks level1 = looksOf(0, 1, 1);
    Looks level15 = looksOf(0, 1, 15);
    Looks level2 = looksOf(0, 1, 2);
    EXPECT_EQ(level1.field, level15.field) << "levels 1 and 15 grow the same crop";
    EXPECT_NE(level1.field, level2.field);
    // A level without a crop of its own shows a field's stubble, not a white sheet.
    for (int level : {5, 12, 14}) {
        const Color f = looksOf(0, 1, level).field;
        EXPECT_LT(f.b, 0.6f) << "level " << level;
        EXPECT_GT(f.r, f.b) << "level " << level;
    }
}

TEST(FarmSkinsTest, AHeadlessFarmPaintsNoSkinUntilItIsLookedAt) {
    GameOptions opt;
    opt.quiet = true;
    opt.startScene = "GP1";
    Game game(opt);
    GuiManagersShared::lvlNumber = 1;
    game.engine().store().setInt("carselectednow", 3);
    for (int i = 0; i < 3; ++i) {
        game.runFrame(1.0f / 60);
    }
    Engine& e = game.engine();
    auto body = e.find("TractorRig/Tractor/Body", true)->getComponent<MeshRenderer>();
    auto worn = body->sharedMaterial()->mainTexture;
    ASSERT_EQ(worn->name, "tractor body 3");
    EXPECT_FALSE(worn->pixelsMade()) << "nothing has drawn it";
    // Looking at it paints it, with its stripe along the flank.
    const Color32 stripe = worn->getPixel32(10, 40);
    const Color32 grain = worn->getPixel32(10, 10);
    EXPECT_TRUE(worn->pixelsMade());
    EXPECT_GT(stripe.r + stripe.g + stripe.b, grain.r + grain.g + grain.b) << "a light stripe";
}

// Only the region being played shows its fences, farmstead and trees: the tractor stands in
// it, and the other regions' scenery (far off in the haze) is not drawn.
TEST(FarmSkinsTest, OnlyTheRegionBeingPlayedShowsItsScenery) {
    struct Case {
        int level;
        int region;  // 1 first
    };
    for (Case c : {Case{1, 1}, Case{2, 1}, Case{4, 2}, Case{14, 7}, Case{15, 1}, Case{27, 7}}) {
        GameOptions opt;
        opt.quiet = true;
        opt.startScene = "GP1";
        Game game(opt);
        GuiManagersShared::lvlNumber = c.level;
        for (int i = 0; i < 3; ++i) {
            game.runFrame(1.0f / 60);
        }
        Engine& e = game.engine();
        for (int r = 1; r <= 7; ++r) {
            GameObject* region = e.find("World/Region" + std::to_string(r), true);
            ASSERT_NE(region, nullptr) << r;
            EXPECT_EQ(region->activeSelf(), r == c.region)
                << "level " << c.level << " region " << r;
        }
        // The region shown is the one the tractor starts in (regions lie 400 m apart).
        const float x = e.find("TractorRig/Tractor", true)->transform().position().x;
        EXPECT_NEAR(x, 400.0f * static_cast<float>(c.region - 1), 200.0f) << "level " << c.level;
    }
}

// The headlamps' beams glow in the air only while the lamps are on: the settings panel's
// Lights button switches both together.
TEST(FarmSkinsTest, TheHeadlampBeamsShowWhileTheLampsAreOn) {
    GameOptions opt;
    opt.quiet = true;
    opt.startScene = "GP1";
    Game game(opt);
    GuiManagersShared::lvlNumber = 2;
    Engine& e = game.engine();
    auto run = [&game](int n) {
        for (int i = 0; i < n; ++i) {
            game.runFrame(1.0f / 60);
        }
    };
    run(3);
    auto shown = [&e](const char* lamp) {
        GameObject* beam = e.find(std::string("TractorRig/Tractor/") + lamp + "/Beam", true);
        EXPECT_NE(beam, nullptr) << lamp;
        return beam && beam->activeInHierarchy();
    };
    EXPECT_FALSE(shown("HeadlampLeft")) << "by day";
    EXPECT_FALSE(shown("HeadlampRight"));
    GameObject* lights = e.find("Canvas/SettingsPanel/LightsButton", true);
    ASSERT_NE(lights, nullptr);
    lights->getComponent<Button>()->invokeClick();
    run(2);
    EXPECT_TRUE(shown("HeadlampLeft")) << "at night, the lamps on";
    EXPECT_TRUE(shown("HeadlampRight"));
    lights->getComponent<Button>()->invokeClick();
    run(2);
    EXPECT_FALSE(shown("HeadlampLeft")) << "switched off again";
    EXPECT_FALSE(shown("HeadlampRight"));
}

}  // namespace
