#include "platform/engine/Application.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#endif

#include "platform/core/Log.h"
#include "platform/store/Settings.h"

#ifndef __EMSCRIPTEN__
extern char** environ;
#endif

namespace fg {

namespace {

#ifdef __EMSCRIPTEN__
bool desktopOpen(const std::string& url) {
    // In the browser a web page opens in a new tab, cut off from the game's page (no
    // opener); no tab means the browser blocked it.
    return EM_ASM_INT(
               {
                   var tab = window.open(UTF8ToString($0), '_blank');
                   if (!tab)
                       return 0;
                   tab.opener = null;
                   return 1;
               },
               url.c_str()) != 0;
}
#else
bool desktopOpen(const std::string& url) {
    // posix_spawnp with an argument vector: the address never meets a shell.
    std::string prog = "xdg-open";
    char* argv[] = {prog.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        return false;
    }
    // xdg-open hands the page to the browser and returns at once.
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
#endif

}  // namespace

bool Application::openUrl(const std::string& url) {
    // settings.ini is checked when it is read; this guards calls with other addresses.
    if (std::string why = webAddressProblem(url); !why.empty()) {
        log_.warn("open url: refused '" + url + "': " + why);
        return false;
    }
    if (!settings_.isSettingValue(url)) {
        log_.warn("open url: refused '" + url + "': only the game's own web addresses open");
        return false;
    }
    lastUrl_ = url;
    if (headless_ && !opener_) {
        log_.info("open url: " + url);
        return true;
    }
    log_.info("open url: " + url);
    bool ok = opener_ ? opener_(url) : desktopOpen(url);
    if (!ok) {
        log_.warn("open url: the desktop could not open " + url);
    }
    return true;
}

}  // namespace fg
