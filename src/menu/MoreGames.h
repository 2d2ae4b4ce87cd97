#pragma once
#include "platform/core/Component.h"

namespace fg {

/// The panel of the maker's other games: five buttons, each opening the store page of one
/// game. The addresses come from the game's settings (other_game_1_url ...) and open only
/// through the application's checked opener.
class MoreGames : public Component {
    FG_COMPONENT(MoreGames)
public:
    static constexpr int kGames = 5;

    /// The panel with the five buttons.
    Ref<GameObject> panel;

    void Open();
    void Close();
    /// Opens the store page of game `game` (1 to 5); another number is refused in the log.
    void OpenGame(int game);
};

}  // namespace fg
