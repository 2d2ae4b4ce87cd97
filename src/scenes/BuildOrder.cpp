#include "scenes/BuildOrder.h"

#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"
#include "scenes/BusLevelScene.h"
#include "scenes/BusShowroomScene.h"
#include "scenes/FarmLevelScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/RaceMenuScene.h"
#include "scenes/RaceScene.h"
#include "scenes/SceneBuilders.h"
#include "scenes/TaskMenuScene.h"
#include "scenes/TaskScenes.h"

namespace fg::scenes {

namespace {

/// A scene whose content comes later still loads: it holds one object named after it.
void placeholder(Scene& s) {
    s.createObject(s.name());
}

/// The builder of a task level scene, or none for another name.
SceneBuilder taskSceneBuilder(const std::string& name) {
    static const std::pair<const char*, void (*)(Scene&)> tasks[] = {
        {"Start Up", buildStartUpTask}, {"Level 1", buildWheatHarvestTask},
        {"Spray", buildSprayTask},      {"Level 2", buildPloughTask},
        {"Level 3", buildDeliveryTask}, {"Harvest", buildBarleyHarvestTask},
        {"Trolly", buildTrolleyTask},
    };
    for (const auto& [scene, build] : tasks) {
        if (name == scene) {
            return build;
        }
    }
    return {};
}

}  // namespace

const std::vector<std::string>& sceneNames() {
    // Index 0 is the start-up scene, 1 the main menu, 2 the bus showroom's level and 8 the
    // seventh task scene; the rest are ours to place.
    static const std::vector<std::string> names = {
        kStartup,  kMainMenu, kBusLevel,  "Start Up", "Level 1", "Spray",   "Level 2",    "Level 3",
        "Harvest", "Trolly",  kFarmLevel, kTaskMenu,  kRace,     kRaceMenu, kBusShowroom,
    };
    return names;
}

void registerScenes(Engine& engine, const StartupOptions& options) {
    // A start in another scene jumps there from the first start-up only; a later load of
    // build index 0 (or a start in the start-up scene itself) plays the start-up as a
    // launch does.
    std::string jump = options.jumpTo == kStartup ? std::string() : options.jumpTo;
    engine.addScene(kStartup, [jump](Scene& s) mutable {
        StartupOptions once;
        once.jumpTo = std::exchange(jump, {});
        buildStartup(s, once);
    });
    for (const std::string& name : sceneNames()) {
        if (name == kStartup) {
            continue;
        } else if (name == kMainMenu) {
            engine.addScene(name, buildMainMenu);
        } else if (name == kFarmLevel) {
            engine.addScene(name, buildFarmLevel);
        } else if (name == kBusLevel) {
            engine.addScene(name, buildBusLevel);
        } else if (name == kRace) {
            engine.addScene(name, buildRace);
        } else if (name == kRaceMenu) {
            engine.addScene(name, buildRaceMenu);
        } else if (name == kBusShowroom) {
            engine.addScene(name, buildBusShowroom);
        } else if (name == kTaskMenu) {
            engine.addScene(name, buildTaskMenu);
        } else if (SceneBuilder task = taskSceneBuilder(name)) {
            engine.addScene(name, std::move(task));
        } else {
            engine.addScene(name, placeholder);
        }
    }
}

}  // namespace fg::scenes
