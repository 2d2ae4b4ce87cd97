#include "app/WebPage.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <utility>

#include "app/Game.h"
#include "app/ScenarioRunner.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"
#include "render/AdOverlay.h"
#include "scenes/BuildOrder.h"

namespace fg {

namespace {

std::function<void()> gSavesReady;
Game* gGame = nullptr;
std::string gLastScene;
std::string gAnswer;  // the last probe answer, read by the page before the next call

}  // namespace

void webOpenSaves(std::function<void()> ready) {
    gSavesReady = std::move(ready);
    // The page's script (page.js) mounts the folder and calls back when it has been read.
    EM_ASM({ Module.fgOpenSaves(UTF8ToString($0)); }, kWebSaveDir);
}

std::string webStartScene() {
    // The page hands over a copy on the heap (wasm32 addresses fit an int).
    char* text = reinterpret_cast<char*>(static_cast<intptr_t>(EM_ASM_INT({
        var name = new URLSearchParams(location.search).get('scene');
        return name ? allocateUTF8(name) : 0;
    })));
    if (!text) {
        return {};
    }
    std::string name = text;
    std::free(text);
    const auto& names = scenes::sceneNames();
    if (std::find(names.begin(), names.end(), name) == names.end()) {
        std::cerr << "farmgame: the page asks for the scene '" << name
                  << "', which the game does not have; starting as usual\n";
        return {};
    }
    return name;
}

void webAfterFrame(Game* game, double workMs) {
    EM_ASM({ Module.fgFlushSaves(); });
    if (!game) {
        return;
    }
    const std::string& scene = game->engine().activeScene().name();
    if (scene != gLastScene) {
        gLastScene = scene;
        EM_ASM({ Module.fgSceneShown(UTF8ToString($0)); }, scene.c_str());
    }
    EM_ASM({ Module.fgFrameWorked($0); }, workMs);
}

void webAttachGame(Game* game) {
    gGame = game;
}

bool webSoftwareGpu() {
    return EM_ASM_INT({ return Module.fgSoftwareGpu() ? 1 : 0; }) != 0;
}

void webGameEnded() {
    EM_ASM({ Module.fgGameEnded(); });
}

}  // namespace fg

using namespace fg;

extern "C" {

/// Called by the page once the save folder has been read.
EMSCRIPTEN_KEEPALIVE void fg_web_saves_ready() {
    if (gSavesReady) {
        auto ready = std::move(gSavesReady);
        gSavesReady = nullptr;
        ready();
    }
}

/// One check of the scenario grammar ("expect active PATH true", "scene MainMenu") against
/// the running game: its ok or FAIL line. The page's automated test waits on these.
EMSCRIPTEN_KEEPALIVE const char* fg_web_check(const char* line) {
    if (!gGame) {
        gAnswer = "FAIL: the game is not running";
        return gAnswer.c_str();
    }
    std::ostringstream out;
    ScenarioRunner probe(*gGame, out);
    probe.check(line ? line : "");
    gAnswer = out.str();
    return gAnswer.c_str();
}

/// Where the UI element at PATH is on the canvas, "x y width height" in canvas pixels
/// counted from the top left, or "FAIL: why" when there is no such element on screen.
EMSCRIPTEN_KEEPALIVE const char* fg_web_rect(const char* path) {
    if (!gGame) {
        gAnswer = "FAIL: the game is not running";
        return gAnswer.c_str();
    }
    std::ostringstream out;
    ScenarioRunner probe(*gGame, out);
    std::string why;
    GameObject* obj = probe.resolvePath(path ? path : "", why);
    if (!obj) {
        gAnswer = "FAIL: " + why;
        return gAnswer.c_str();
    }
    Engine& engine = gGame->engine();
    Rect r = engine.ui().screenRect(*obj);
    if (r.width <= 0 || r.height <= 0) {
        gAnswer = "FAIL: '" + std::string(path) + "' is on no canvas";
        return gAnswer.c_str();
    }
    const float screenHeight = static_cast<float>(engine.input().screenHeight());
    std::ostringstream answer;
    answer << r.x << " " << (screenHeight - r.y - r.height) << " " << r.width << " " << r.height;
    gAnswer = answer.str();
    return gAnswer.c_str();
}

/// Where the close button of the full-screen ad is, "x y width height" in canvas pixels
/// counted from the top left (the page's test taps it as a player would).
EMSCRIPTEN_KEEPALIVE const char* fg_web_ad_close_rect() {
    if (!gGame) {
        gAnswer = "FAIL: the game is not running";
        return gAnswer.c_str();
    }
    const Input& input = gGame->engine().input();
    PixelRect r = adCloseRect(input.screenWidth(), input.screenHeight());
    std::ostringstream answer;
    answer << r.x << " " << (input.screenHeight() - r.y - r.height) << " " << r.width << " "
           << r.height;
    gAnswer = answer.str();
    return gAnswer.c_str();
}

/// The world position of the object at PATH and where it faces, "x y z heading up": the
/// heading in degrees about the world's up (0 along +z, 90 along +x), up the height of its
/// up axis (1 standing, below 0 upside down); or "FAIL: why".
EMSCRIPTEN_KEEPALIVE const char* fg_web_position(const char* path) {
    if (!gGame) {
        gAnswer = "FAIL: the game is not running";
        return gAnswer.c_str();
    }
    std::ostringstream out;
    ScenarioRunner probe(*gGame, out);
    std::string why;
    GameObject* obj = probe.resolvePath(path ? path : "", why);
    if (!obj) {
        gAnswer = "FAIL: " + why;
        return gAnswer.c_str();
    }
    const Transform& t = obj->transform();
    Vec3 p = t.position();
    Vec3 f = t.forward();
    std::ostringstream answer;
    answer << p.x << " " << p.y << " " << p.z << " " << std::atan2(f.x, f.z) * 57.29578f << " "
           << t.up().y;
    gAnswer = answer.str();
    return gAnswer.c_str();
}

}  // extern "C"
