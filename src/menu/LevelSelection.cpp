/*
 * Makes level buttons clickable up to a counter that is read from the store once, at start. The
 * per-frame pass reuses that value and only ever sets buttons to clickable, so nothing here closes
 * one.
 */
#include "menu/LevelSelection.h"

#include "platform/store/Store.h"
#include "platform/ui/Ui.h"
#include "state/Keys.h"

namespace fg {

FG_REFLECT(LevelSelection, b) {
    b.field("unlockedLevels", &LevelSelection::unlockedLevels);
    b.field("LevelsToUnlock", &LevelSelection::levelButtons);
}

void LevelSelection::openButtons() {
    // The bound is inclusive: a counter of 3 opens indices 0 to 3, which is four buttons.
    for (int i = 0; i <= unlockedLevels && i < static_cast<int>(levelButtons.size()); ++i) {
        if (GameObject* o = levelButtons[static_cast<size_t>(i)].get()) {
            if (Button* b = o->getComponent<Button>()) {
                b->interactable = true;
            }
        }
    }
}

void LevelSelection::start() {
    unlockedLevels = prefs().getInt(keys::levels);
    openButtons();
}

void LevelSelection::update() {
    openButtons();
}

}  // namespace fg
