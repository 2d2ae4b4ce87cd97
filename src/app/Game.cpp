/*
 * Assembles a playable game in a fixed order: services, engine, settings, store, lives and scenes,
 * ending with scene 0 loaded. After that runFrame just forwards to the engine. shutdown closes the
 * store and the lives once; the destructor goes through it too, so having called it earlier
 * changes nothing.
 */
#include "app/Game.h"

#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"
#include "platform/ui/Input.h"
#include "scenes/BuildOrder.h"
#include "services/ProcessServices.h"
#include "state/GameSettings.h"

namespace fg {

std::string defaultSaveDir() {
    // A variable that is set but empty counts as unset; otherwise the folder would become
    // /farmgame at the root.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::string(xdg) + "/farmgame";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::string(home) + "/.local/share/farmgame";
    }
    return {};
}

Game::Game(const GameOptions& options) : options_(options) {
    services_ = std::make_unique<ProcessServices>(options_.wallClock ? options_.wallClock
                                                                     : &LivesService::systemClock);
    engine_ = std::make_unique<Engine>();
    Engine& e = *engine_;
    services_->attach(e);
    e.log().setQuiet(options_.quiet);
    e.log().setPrintLevel(options_.warningsOnly ? LogLevel::Warning : LogLevel::Info);
    e.random().seed(options_.seed);
    e.input().setScreenSize(options_.screenWidth, options_.screenHeight);
    declareGameSettings(e.settings());
    if (!options_.saveDir.empty()) {
        e.settings().load(options_.saveDir + "/settings.ini", e.log());
    }
    e.store().open(options_.saveDir, e.log());
    // The lives keep their own table in the store's file, so they open after the store.
    services_->lives().open(e.store().path(), e.log());

    scenes::StartupOptions startup;
    // Scene 0 is loaded whatever scene was asked for; the wish travels along in the startup
    // options.
    startup.jumpTo = options_.startScene;
    scenes::registerScenes(e, startup);
    e.loadScene(0);
}

Game::~Game() {
    // Needs both objects alive: the store closes through the engine, the lives through the
    // services.
    shutdown();
    engine_.reset();
    services_.reset();
}

void Game::runFrame(float realDt) {
    engine_->runFrame(realDt);
}

void Game::shutdown() {
    if (shutDown_) {
        return;
    }
    shutDown_ = true;
    engine_->quit();
    engine_->store().close();
    services_->lives().close();
}

}  // namespace fg
