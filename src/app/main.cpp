// farmgame: the game in a window, or headless driven by a scenario script.

#include <iostream>
#include <string>
#include <vector>

#include "app/Launcher.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return fg::runFarmgame(args, std::cout, std::cerr);
}
