#pragma once
// The panel of the maker's other games, for the menus that offer "more games".

namespace fg {

class GameObject;
class MoreGames;

namespace scenes {

/// Builds the panel, closed, above what `canvas` holds so far, with the MoreGames
/// controller that opens and closes it. The card sits on the right half of the screen,
/// clear of the medium rectangle and the banners of the menus.
MoreGames* buildMoreGamesPanel(GameObject* canvas);

}  // namespace scenes
}  // namespace fg
