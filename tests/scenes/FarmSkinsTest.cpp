// The farm level's looks follow the player's choices: the tractor wears the paint chosen in
// the garage, the ground the mode's landscape and the fields the level's crop.

#include <gtest/gtest.h>

#include "app/Game.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticFields.h"
#include "platform/engine/Engine.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/Texture.h"
#include "platform/store/Store.h"
#include "services/AdsSdk.h"
#include "services/LivesService.h"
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
    StaticFields::instance().resetAll();
    LivesService::instance().reset();
    AdsSdk::instance().reset();
    GuiManagersShared::lvlNumber = level;
    GameOptions opt;
    opt.quiet = true;
    opt.startScene = "GP1";
    Game game(opt);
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

}  // namespace
