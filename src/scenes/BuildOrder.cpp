#include "scenes/BuildOrder.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"
#include "scenes/FarmLevelScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/SceneBuilders.h"

namespace fg::scenes {

namespace {

/// A scene whose content comes later still loads: it holds one object named after it.
void placeholder(Scene& s) {
    s.createObject(s.name());
}

}  // namespace

void registerScenes(Engine& engine, const StartupOptions& options) {
    // Index 0 is the start-up scene, 1 the main menu, 2 the bus showroom's level and 8 the
    // seventh task scene; the rest are ours to place.
    engine.addScene(kStartup, [options](Scene& s) { buildStartup(s, options); });  // 0
    engine.addScene(kMainMenu, buildMainMenu);                                     // 1
    engine.addScene(kBusLevel, placeholder);                                       // 2
    engine.addScene("Start Up", placeholder);                                      // 3
    engine.addScene("Level 1", placeholder);                                       // 4
    engine.addScene("Spray", placeholder);                                         // 5
    engine.addScene("Level 2", placeholder);                                       // 6
    engine.addScene("Level 3", placeholder);                                       // 7
    engine.addScene("Harvest", placeholder);                                       // 8
    engine.addScene("Trolly", placeholder);                                        // 9
    engine.addScene(kFarmLevel, buildFarmLevel);                                   // 10
    engine.addScene(kTaskMenu, placeholder);                                       // 11
    engine.addScene(kRace, placeholder);                                           // 12
    engine.addScene(kRaceMenu, placeholder);                                       // 13
}

}  // namespace fg::scenes
