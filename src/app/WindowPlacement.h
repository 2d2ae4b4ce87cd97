#pragma once
// The window as the player left it: its size and place on the desktop and whether it was
// full screen, kept in the settings file of the save folder and opened the same way at the
// next start, unless the displays have changed so that it no longer fits.

#include <SDL.h>

#include <string>
#include <vector>

namespace fg {

class Log;
class Settings;

struct WindowPlacement {
    /// The window's own size (not the full screen's), in the desktop's points.
    int width = 1280;
    int height = 720;
    /// Where its top-left corner was; without one the window opens centred.
    bool positioned = false;
    int x = 0;
    int y = 0;
    bool fullscreen = false;

    bool operator==(const WindowPlacement&) const = default;
};

/// "1000 x 600 at (10, 20), full screen", for logs and test messages.
std::string describe(const WindowPlacement& p);

/// What a display offers a window: its usable area on the desktop.
struct DisplayArea {
    int x = 0, y = 0, width = 0, height = 0;
};

/// The placement the settings keep (their defaults when the player never moved it).
WindowPlacement placementFromSettings(const Settings& settings);
/// Writes `p` into the settings (not yet into their file).
void placementToSettings(const WindowPlacement& p, Settings& settings);
/// The settings keys of the placement, as Settings::save takes them.
const std::vector<std::string>& placementKeys();

/// What to open with, given the displays: the kept placement when it fits the display it is
/// on (the first display when it is on none); a size too big for that display falls back to
/// the default size, centred, and a position that would leave the window partly off every
/// display is dropped, so the window opens centred. Full screen stays as it was.
WindowPlacement fitPlacement(const WindowPlacement& kept, const std::vector<DisplayArea>& displays);
/// The usable areas of SDL's displays.
std::vector<DisplayArea> sdlDisplays();

/// Opens the game's window for `p` (resizable, high-density aware, plus `flags`), going
/// full screen on the desktop's resolution when it was.
SDL_Window* openPlacedWindow(const char* title, const WindowPlacement& p, Uint32 flags);

/// Follows the window while the game runs, so that it can be kept when the game closes:
/// its size and place while it is a window, and whether it is full screen (then the
/// window's own size is the one it had before).
class WindowKeeper {
public:
    WindowKeeper(SDL_Window* window, const WindowPlacement& opened)
        : window_(window), windowed_(opened), fullscreen_(opened.fullscreen) {}

    /// After SDL's window events: notes the size and place of a window that is not full
    /// screen, minimised or maximised.
    void note();
    /// Full screen on the desktop's resolution, or back to the window.
    void setFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    /// The placement to keep.
    WindowPlacement placement();
    /// Writes the placement into the settings and their `file`; false (warned in `log`)
    /// when the file cannot be written.
    bool save(Settings& settings, const std::string& file, Log& log);

private:
    SDL_Window* window_;
    WindowPlacement windowed_;
    bool fullscreen_ = false;
};

}  // namespace fg
