/*
 * Shows and hides a panel and opens a game's page by number. The number selects a settings key,
 * and the address stored under that key goes to the application's opener, so no address is held
 * here.
 */
#include "menu/MoreGames.h"

#include <string>

#include "audio/Bgsoundscript.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "state/GameSettings.h"

namespace fg {

FG_REFLECT(MoreGames, b) {
    b.field("panel", &MoreGames::panel);
    b.op("Open", &MoreGames::Open);
    b.op("Close", &MoreGames::Close);
    b.op("OpenGame", &MoreGames::OpenGame);
}

void MoreGames::Open() {
    playClick(world());
    if (GameObject* p = panel.get()) {
        p->setActive(true);
    }
}

void MoreGames::Close() {
    playClick(world());
    if (GameObject* p = panel.get()) {
        p->setActive(false);
    }
}

void MoreGames::OpenGame(int game) {
    playClick(world());
    const char* key = settings::otherGameUrl(game);
    // A null key marks a number without a game; returning here keeps it out of the settings lookup
    // below.
    if (!key) {
        log().warn("more games: there is no game " + std::to_string(game) + " (1 to " +
                   std::to_string(kGames) + ")");
        return;
    }
    engine().application().openUrl(engine().settings().get(key));
}

}  // namespace fg
