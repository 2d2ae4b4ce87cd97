/*
 * Carries the window's size, place and full-screen state from one run to the next.
 * placementFromSettings reads a WindowPlacement out of the settings, fitPlacement adjusts it to
 * the areas sdlDisplays reports, and openPlacedWindow creates the window from the result.
 * WindowKeeper then tracks that window, holding its windowed geometry apart from the full-screen
 * flag, and its save writes both back under the same keys.
 */
#include "app/WindowPlacement.h"

#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/store/Settings.h"
#include "state/GameSettings.h"

namespace fg {

namespace {

int readInt(const Settings& s, const char* key, int fallback) {
    const std::string v = s.get(key);
    if (v.empty()) {
        return fallback;
    }
    char* end = nullptr;
    const long n = std::strtol(v.c_str(), &end, 10);
    // strtol stops at the first character it cannot use, so `end` reaches the terminator only when
    // the whole text was a number: "800" gives 800, "800px" the fallback.
    return end && *end == '\0' ? static_cast<int>(n) : fallback;
}

// Touching edges count as inside: a window 1280 wide at x = 0 fits a display 1280 wide.
bool inside(const DisplayArea& d, int x, int y, int w, int h) {
    return x >= d.x && y >= d.y && x + w <= d.x + d.width && y + h <= d.y + d.height;
}

}  // namespace

std::string describe(const WindowPlacement& p) {
    std::string out = std::to_string(p.width) + " x " + std::to_string(p.height);
    out += p.positioned ? " at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"
                        : std::string(" centred");
    return out + (p.fullscreen ? ", full screen" : "");
}

WindowPlacement placementFromSettings(const Settings& s) {
    WindowPlacement p;
    p.width = readInt(s, settings::windowWidth, kDefaultWindowWidth);
    p.height = readInt(s, settings::windowHeight, kDefaultWindowHeight);
    // Both coordinates must be present; one alone counts as no position.
    p.positioned = !s.get(settings::windowX).empty() && !s.get(settings::windowY).empty();
    if (p.positioned) {
        p.x = readInt(s, settings::windowX, 0);
        p.y = readInt(s, settings::windowY, 0);
    }
    p.fullscreen = settingFlag(s.get(settings::windowFullscreen)).value_or(false);
    return p;
}

void placementToSettings(const WindowPlacement& p, Settings& s) {
    s.set(settings::windowWidth, std::to_string(p.width));
    s.set(settings::windowHeight, std::to_string(p.height));
    // Empty text stands for "no position", since 0 is a real coordinate; it also overwrites a
    // position kept earlier.
    s.set(settings::windowX, p.positioned ? std::to_string(p.x) : std::string());
    s.set(settings::windowY, p.positioned ? std::to_string(p.y) : std::string());
    s.set(settings::windowFullscreen, p.fullscreen ? "true" : "false");
}

// Must list every key placementToSettings writes, because WindowKeeper::save hands this list to
// Settings::save.
const std::vector<std::string>& placementKeys() {
    static const std::vector<std::string> keys = {settings::windowWidth, settings::windowHeight,
                                                  settings::windowX, settings::windowY,
                                                  settings::windowFullscreen};
    return keys;
}

// Size is checked before position. For example, 1280 x 720 at (1000, 100) on a 1920 x 1080 display
// at the origin has its middle at (1640, 460), so it belongs there, but its right edge is at 2280:
// the size stays and the position is dropped.
WindowPlacement fitPlacement(const WindowPlacement& kept,
                             const std::vector<DisplayArea>& displays) {
    if (displays.empty()) {
        return kept;  // nothing to measure against: as it was
    }
    WindowPlacement p = kept;
    // The display the window is on: the one holding its middle, else the first.
    const DisplayArea* on = &displays.front();
    if (p.positioned) {
        const int cx = p.x + p.width / 2;
        const int cy = p.y + p.height / 2;
        for (const DisplayArea& d : displays) {
            // The far edges are excluded, so a middle on the border of two adjoining displays
            // belongs to just one.
            if (cx >= d.x && cy >= d.y && cx < d.x + d.width && cy < d.y + d.height) {
                on = &d;
            }
        }
    }
    // One side too large resets both, and the position goes too, as it belonged to the old size.
    if (p.width > on->width || p.height > on->height) {
        p.width = kDefaultWindowWidth;
        p.height = kDefaultWindowHeight;
        p.positioned = false;
    }
    if (p.positioned && !inside(*on, p.x, p.y, p.width, p.height)) {
        p.positioned = false;
    }
    // Zeroed so that stale coordinates do not make two centred placements compare unequal.
    if (!p.positioned) {
        p.x = 0;
        p.y = 0;
    }
    return p;
}

std::vector<DisplayArea> sdlDisplays() {
    std::vector<DisplayArea> out;
    // Negative on failure: the loop is skipped, and fitPlacement returns the kept placement for an
    // empty list.
    const int n = SDL_GetNumVideoDisplays();
    for (int i = 0; i < n; ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 || SDL_GetDisplayBounds(i, &r) == 0) {
            out.push_back({r.x, r.y, r.w, r.h});
        }
    }
    return out;
}

SDL_Window* openPlacedWindow(const char* title, const WindowPlacement& p, Uint32 flags) {
    const int x = p.positioned ? p.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    const int y = p.positioned ? p.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    SDL_Window* w = SDL_CreateWindow(title, x, y, p.width, p.height,
                                     flags | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    // Created at its windowed size first, then switched; null is returned when creation failed.
    if (w && p.fullscreen) {
        SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    return w;
}

void WindowKeeper::note() {
    const Uint32 flags = SDL_GetWindowFlags(window_);
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so this test catches
    // both modes.
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) {
        return;  // not the window's own size and place
    }
    SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    windowed_.positioned = true;
}

void WindowKeeper::setFullscreen(bool on) {
    if (on) {
        // Has to run before the switch, as note() ignores a full-screen window.
        note();  // the size to come back to
    }
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // `fullscreen_` still holds the previous state here, so a window that was not full screen is
    // left alone.
    if (!on && fullscreen_) {
        // Back to the window's own size and place, also where the system does not restore
        // them (a window that opened full screen has never been shown at its own size).
        SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
        if (windowed_.positioned) {
            SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
        }
    }
    fullscreen_ = on;
}

WindowPlacement WindowKeeper::placement() {
    if (!fullscreen_) {
        note();
    }
    WindowPlacement p = windowed_;
    p.fullscreen = fullscreen_;
    return p;
}

bool WindowKeeper::save(Settings& settings, const std::string& file, Log& log) {
    placementToSettings(placement(), settings);
    return settings.save(file, placementKeys(), log);
}

}  // namespace fg
