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

}  // namespace
