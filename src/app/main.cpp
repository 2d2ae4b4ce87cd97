// farmgame: the game in a window, or headless driven by a scenario script.

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/ScenarioRunner.h"
#include "app/Script.h"
#include "app/WindowApp.h"
#include "platform/Engine.h"
#include "services/AdsSdk.h"
#include "services/LivesService.h"
#include "services/PushService.h"

using namespace fg;

namespace {

int runHeadless(const CommandLine& cl) {
    if (cl.script.empty()) {
        Game game(cl.game);
        int frames = cl.frames < 0 ? 0 : cl.frames;
        for (int i = 0; i < frames && !game.engine().quitRequested(); ++i) {
            game.runFrame(cl.dt);
        }
        game.shutdown();
        return 0;
    }
    std::ifstream in(cl.script);
    if (!in) {
        std::cerr << "farmgame: cannot read script '" << cl.script << "'\n";
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    Script script;
    if (auto err = parseScript(text.str(), script)) {
        std::cerr << "farmgame: " << cl.script << ": " << *err << "\n";
        return 2;
    }
    ScenarioRunner runner(cl.game, cl.dt, std::cout);
    return runner.run(script);
}

int run(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    CommandLine cl;
    if (auto err = parseCommandLine(args, cl)) {
        std::cerr << "farmgame: " << *err << "\n" << usageText();
        return 2;
    }
    if (cl.help) {
        std::cout << usageText();
        return 0;
    }
    if (!cl.saveDirGiven) {
        cl.game.saveDir = defaultSaveDir();
    }
    if (!cl.screenshot.empty()) {
        return runScreenshot(cl.game, cl.screenshot, cl.frames < 0 ? 1 : cl.frames, cl.script,
                             std::cout, std::cerr);
    }
    if (cl.headless) {
        return runHeadless(cl);
    }
    return runWindowed(cl.game, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
    const int status = run(argc, argv);
    // The game is gone; the process-wide services let go of what they still hold, so that
    // what is left at exit is what leaked.
    AdsSdk::instance().reset();
    PushService::instance().reset();
    LivesService::instance().reset();
    return status;
}
