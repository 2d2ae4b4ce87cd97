#pragma once
// Pieces the main-menu components share: panel switching by index, the level grid of a
// mode and tractor, tractor ownership and the ad facade when there is one.

#include <initializer_list>
#include <vector>

#include "platform/core/Object.h"

namespace fg {

class AdsManager;
class GameObject;
class Store;
class World;

namespace menu {

// The main-menu panels, by their index in GuiManagers.Guipanels and CameraClass.CameraclassGO.
inline constexpr int kMain = 0;
inline constexpr int kLevels = 1;
inline constexpr int kExit = 2;
inline constexpr int kLoading = 3;
inline constexpr int kGarage = 4;
inline constexpr int kModes = 5;

/// The number of level buttons (and lock overlays) the mode selection covers.
inline constexpr int kLevelButtons = 200;

/// Shows or hides an object; an empty reference does nothing.
void setShown(const Ref<GameObject>& object, bool shown);
/// Shows or hides element `index` of a panel list; missing elements are skipped.
void setShown(const std::vector<Ref<GameObject>>& list, int index, bool shown);
/// Hides the panels of `hidden`, then shows those of `shown`.
void switchPanels(const std::vector<Ref<GameObject>>& panels, std::initializer_list<int> shown,
                  std::initializer_list<int> hidden);
/// Whether element `index` of a panel list exists and is shown.
bool panelShown(const std::vector<Ref<GameObject>>& panels, int index);

/// Tractor 0 is always owned; tractor k (1 to 19) when "unlock"k holds exactly k.
bool tractorOwned(const Store& store, int tractor);

/// Opens the levels that the stored mode and tractor have reached: for the counter v of
/// "modeselect" and "carselectednow", the buttons of levels 1 to v + 1 become clickable
/// and their lock overlays hide. Nothing for a mode outside 1 to 4 or a tractor outside
/// 0 to 19; the walks stop at the last child. Never locks anything.
void openLevelGrid(const Store& store, GameObject* levelsPanel, GameObject* levelLockedPanel);
/// Shows every lock overlay again (the first kLevelButtons children).
void lockLevelGrid(GameObject* levelLockedPanel);

/// The ad facade of `world`, or nullptr when the game has none (a menu opened on its own).
AdsManager* ads(World& world);

}  // namespace menu
}  // namespace fg
