#pragma once
// The game as a web page (built with emscripten only): the save folder kept in the
// browser's IndexedDB, the page's view of the game for its automated test, and what the
// browser offers instead of the desktop's calls.

#include <functional>
#include <string>

namespace fg {

class Game;

/// The save folder of the page: a folder of the browser's IndexedDB.
inline constexpr const char* kWebSaveDir = "/save";

/// Mounts the save folder and reads what earlier visits kept in it, then calls `ready`
/// (from a later browser task; the page is idle until then). A browser that refuses the
/// storage (private windows may) still calls `ready`, and the game plays on memory only.
void webOpenSaves(std::function<void()> ready);

/// The scene named by the page address's "scene" parameter ("?scene=GP1"), empty when
/// there is none. A name the game has no scene for is ignored with a warning.
std::string webStartScene();

/// After each frame: when a file of the save folder changed, it is written back to
/// IndexedDB (one write in flight at a time; a change during it is written after it), so a
/// closed tab loses at most the last frame. The page also notes the time of the first
/// frame of each scene and how long the game worked on each frame (`workMs`), per scene:
/// the page's figures.
void webAfterFrame(Game* game, double workMs);

/// The game the page plays, for the page's probe functions (nullptr when it has ended).
void webAttachGame(Game* game);

/// Whether the browser draws WebGL on the CPU (SwiftShader, llvmpipe): the page then goes
/// without multisampled edges, as the desktop does on a software renderer.
bool webSoftwareGpu();

/// Tells the page that the game has ended (the player chose to quit): it says so.
void webGameEnded();

}  // namespace fg
