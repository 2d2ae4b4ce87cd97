// farmgame: the game in a window, or headless driven by a scenario script.

#include <iostream>
#include <string>
#include <vector>

#include "app/Launcher.h"
#ifdef FG_WEB_PAGE
#include "app/Game.h"
#include "app/WebPage.h"
#include "app/WindowApp.h"
#endif

#ifdef FG_WEB_PAGE
// The web page: the saves are read from the browser's storage first, then the game plays
// in the page's canvas, its frames run by the browser.
int main() {
    static fg::GameOptions options;
    options.saveDir = fg::kWebSaveDir;
    // "?scene=NAME" starts in that scene, as --scene does on the desktop.
    options.startScene = fg::webStartScene();
    // A browser without WebGL2 gets the reason on the page (see shell.html).
    fg::webOpenSaves([] { fg::runWindowed(options, fg::WindowOptions{}, std::cerr); });
    return 0;
}
#else
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return fg::runFarmgame(args, std::cout, std::cerr);
}
#endif
