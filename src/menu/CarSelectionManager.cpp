/*
 * Lets the player step through a showroom and stores the chosen colour on the way back to the main
 * menu. nextv() and previousv() only move posint and raise onetime; the choice itself is read from
 * the active markers in pos, not from posint.
 */
#include "menu/CarSelectionManager.h"

#include "audio/MenuSound.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"
#include "state/Keys.h"

namespace fg {

FG_REFLECT(CarSelectionManager, b) {
    b.field("pos", &CarSelectionManager::pos);
    b.field("posint", &CarSelectionManager::posint);
    b.field("onetime", &CarSelectionManager::onetime);
    b.op("nextv", &CarSelectionManager::nextv);
    b.op("previousv", &CarSelectionManager::previousv);
    b.op("CarslectionBtn", &CarSelectionManager::CarslectionBtn);
    b.op("SelectionBack", &CarSelectionManager::SelectionBack);
}

void CarSelectionManager::start() {
    onetime = false;
    applyMenuSoundSetting(engine(), nullptr, nullptr);
}

void CarSelectionManager::nextv() {
    onetime = true;
    ++posint;
}

void CarSelectionManager::previousv() {
    onetime = true;
    --posint;
}

// With only pos[1] active the stored value is 2 + 1 = 3. With none active nothing is written and
// the earlier choice stays.
void CarSelectionManager::CarslectionBtn() {
    // Blue, white and red are 2, 3 and 4; a later shown marker wins.
    for (int i = 0; i < 3 && i < static_cast<int>(pos.size()); ++i) {
        GameObject* marker = pos[static_cast<size_t>(i)].get();
        if (marker && marker->activeSelf()) {
            prefs().setInt(keys::car, 2 + i);
        }
    }
    engine().loadScene("MainMenu");
}

void CarSelectionManager::SelectionBack() {
    engine().loadScene("MainMenu");
}

}  // namespace fg
