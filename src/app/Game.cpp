#include "app/Game.h"

#include <cstdlib>

#include "ads/AdsStatics.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"
#include "platform/ui/Input.h"
#include "scenes/BuildOrder.h"
#include "services/AdsSdk.h"
#include "services/LivesService.h"
#include "services/PushService.h"
#include "state/GameSettings.h"
#include "state/SharedState.h"

namespace fg {

std::string defaultSaveDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::string(xdg) + "/farmgame";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::string(home) + "/.local/share/farmgame";
    }
    return {};
}

Game::Game(const GameOptions& options) : options_(options) {
    registerSharedStatics();
    registerAdsStatics();
    engine_ = std::make_unique<Engine>();
    Engine& e = *engine_;
    e.log().setQuiet(options_.quiet);
    e.log().setPrintLevel(options_.warningsOnly ? LogLevel::Warning : LogLevel::Info);
    e.random().seed(options_.seed);
    e.input().setScreenSize(options_.screenWidth, options_.screenHeight);
    declareGameSettings(e.settings());
    if (!options_.saveDir.empty()) {
        e.settings().load(options_.saveDir + "/settings.ini", e.log());
    }
    e.store().open(options_.saveDir, e.log());
    AdsSdk::instance().attach(e);
    PushService::instance().attach(e);
    // The lives keep their own table in the store's file, so they open after the store.
    LivesService& lives = LivesService::instance();
    lives.setClock(options_.wallClock ? options_.wallClock : &LivesService::systemClock);
    lives.open(e.store().path(), e.log());

    scenes::StartupOptions startup;
    startup.jumpTo = options_.startScene;
    scenes::registerScenes(e, startup);
    e.loadScene(0);
}

Game::~Game() {
    shutdown();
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
    LivesService::instance().close();
}

}  // namespace fg
