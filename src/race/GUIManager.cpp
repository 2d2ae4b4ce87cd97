/*
 * Steps through a list of models with wrap-around: start shows the one at curBikeNo, and an arrow
 * key or bound button moves that index and hands it to SetBike.
 */
#include "race/GUIManager.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Input.h"

namespace fg {

FG_REFLECT(GUIManager, b) {
    b.field("bikes", &GUIManager::bikes);
    b.field("curBikeNo", &GUIManager::curBikeNo);
    b.op("SetBike", &GUIManager::SetBike);
    b.op("next", &GUIManager::next);
    b.op("previous", &GUIManager::previous);
}

void GUIManager::start() {
    SetBike(curBikeNo);
}

void GUIManager::update() {
    Input& in = engine().input();
    if (in.getKeyDown("right")) {
        next();
    }
    if (in.getKeyDown("left")) {
        previous();
    }
}

// An n outside the list, or an empty slot, leaves no model showing; curBikeNo is not touched here.
void GUIManager::SetBike(int n) {
    for (const Ref<GameObject>& b : bikes) {
        if (GameObject* o = b.get()) {
            o->setActive(false);
        }
    }
    if (n >= 0 && n < static_cast<int>(bikes.size())) {
        if (GameObject* o = bikes[static_cast<size_t>(n)].get()) {
            o->setActive(true);
        }
    }
}

void GUIManager::next() {
    const int count = static_cast<int>(bikes.size());
    if (count == 0) {
        return;
    }
    // With three bikes, 2 + 1 reaches the count and wraps to 0.
    curBikeNo = curBikeNo + 1 >= count ? 0 : curBikeNo + 1;
    SetBike(curBikeNo);
}

void GUIManager::previous() {
    const int count = static_cast<int>(bikes.size());
    if (count == 0) {
        return;
    }
    // Stepping back from 0 lands on the last: 2 with three bikes.
    curBikeNo = curBikeNo - 1 < 0 ? count - 1 : curBikeNo - 1;
    SetBike(curBikeNo);
}

}  // namespace fg
