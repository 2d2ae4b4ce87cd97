#include "scenes/BuildOrder.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "scenes/FarmLevelScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/SceneBuilders.h"
#include "scenes/TaskMenuScene.h"
#include "scenes/TaskScenes.h"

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
    engine.addScene("Start Up", buildStartUpTask);                                 // 3
    engine.addScene("Level 1", buildWheatHarvestTask);                             // 4
    engine.addScene("Spray", buildSprayTask);                                      // 5
    engine.addScene("Level 2", buildPloughTask);                                   // 6
    engine.addScene("Level 3", buildDeliveryTask);                                 // 7
    engine.addScene("Harvest", buildBarleyHarvestTask);                            // 8
    engine.addScene("Trolly", buildTrolleyTask);                                   // 9
    engine.addScene(kFarmLevel, buildFarmLevel);                                   // 10
    engine.addScene(kTaskMenu, buildTaskMenu);                                     // 11
    engine.addScene(kRace, placeholder);                                           // 12
    engine.addScene(kRaceMenu, placeholder);                                       // 13
}

}  // namespace fg::scenes
