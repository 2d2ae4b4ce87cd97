/*
 * Helpers for the menu's panels and level grid that keep no state of their own. The grid functions
 * take the counter from the store and apply it to the children of two parallel panels, where child
 * i stands for level i + 1. Since openLevelGrid only opens, a caller that changes the mode or
 * tractor has to run lockLevelGrid first, or overlays hidden for the earlier choice stay hidden.
 */
#include "menu/MenuCommon.h"

#include <algorithm>

#include "ads/AdsManager.h"
#include "platform/core/GameObject.h"
#include "platform/store/Store.h"
#include "platform/ui/Ui.h"
#include "state/Keys.h"

namespace fg::menu {

void setShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.get()) {
        o->setActive(shown);
    }
}

void setShown(const std::vector<Ref<GameObject>>& list, int index, bool shown) {
    if (index >= 0 && index < static_cast<int>(list.size())) {
        setShown(list[static_cast<size_t>(index)], shown);
    }
}

void switchPanels(const std::vector<Ref<GameObject>>& panels, std::initializer_list<int> shown,
                  std::initializer_list<int> hidden) {
    // Hiding comes first, so an index named in both lists ends up shown.
    for (int i : hidden) {
        setShown(panels, i, false);
    }
    for (int i : shown) {
        setShown(panels, i, true);
    }
}

bool panelShown(const std::vector<Ref<GameObject>>& panels, int index) {
    if (index < 0 || index >= static_cast<int>(panels.size())) {
        return false;
    }
    GameObject* o = panels[static_cast<size_t>(index)].get();
    return o && o->activeSelf();
}

bool tractorOwned(const Store& store, int tractor) {
    if (tractor == 0) {
        return true;
    }
    // The stored value must equal the index itself: a 1 under the key of tractor 5 does not count
    // as owned.
    return store.getInt(keys::unlockKey(tractor)) == tractor;
}

void openLevelGrid(const Store& store, GameObject* levelsPanel, GameObject* levelLockedPanel) {
    const int mode = store.getInt(keys::modeselect);
    const int tractor = store.getInt(keys::carselectednow);
    const std::string key = keys::levelCounterKey(mode, tractor);
    if (key.empty()) {
        return;
    }
    const int reached = store.getInt(key);
    // Level index i is level i + 1: a counter v opens indices 0 to v.
    auto opened = [reached](const GameObject* panel) {
        if (!panel || reached < 0) {
            return 0;
        }
        // A counter of 7 opens 8 children, while 200 on a panel of 200 opens just those 200.
        // Comparing before adding also keeps reached + 1 from overflowing for a huge stored value.
        return reached >= panel->childCount() ? panel->childCount() : reached + 1;
    };
    for (int i = 0, n = opened(levelsPanel); i < n; ++i) {
        if (auto* b = levelsPanel->child(i)->getComponent<Button>()) {
            b->interactable = true;
        }
    }
    // The limit is worked out again for this panel, as its child count may differ from that of the
    // buttons.
    for (int i = 0, n = opened(levelLockedPanel); i < n; ++i) {
        levelLockedPanel->child(i)->setActive(false);
    }
}

void lockLevelGrid(GameObject* levelLockedPanel) {
    if (!levelLockedPanel) {
        return;
    }
    const int n = std::min(kLevelButtons, levelLockedPanel->childCount());
    for (int i = 0; i < n; ++i) {
        levelLockedPanel->child(i)->setActive(true);
    }
}

AdsManager* ads(World& world) {
    return AdsManager::Instance(world);
}

}  // namespace fg::menu
