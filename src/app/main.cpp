// farmgame: the game in a window, or headless driven by a scenario script.

#include <iostream>
#include <string>
#include <vector>

#include "app/Launcher.h"
#include "services/AdsSdk.h"
#include "services/LivesService.h"
#include "services/PushService.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const int status = fg::runFarmgame(args, std::cout, std::cerr);
    // The game is gone; the process-wide services let go of what they still hold, so that
    // what is left at exit is what leaked.
    fg::AdsSdk::instance().reset();
    fg::PushService::instance().reset();
    fg::LivesService::instance().reset();
    return status;
}
