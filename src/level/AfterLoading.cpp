/*
 * Hides the reveal objects at start, then polls load and shows them once.
 */
#include "level/AfterLoading.h"

namespace fg {

FG_REFLECT(AfterLoading, b) {
    b.field("load", &AfterLoading::load);
    b.field("reveal", &AfterLoading::reveal);
}

void AfterLoading::start() {
    for (const Ref<GameObject>& r : reveal) {
        if (GameObject* o = r.get()) {
            o->setActive(false);
        }
    }
}

void AfterLoading::update() {
    GameObject* l = load.get();
    // A load switched on under an inactive parent does not count until that parent is active too.
    if (shown_ || !l || !l->activeInHierarchy()) {
        return;
    }
    shown_ = true;
    for (const Ref<GameObject>& r : reveal) {
        if (GameObject* o = r.get()) {
            o->setActive(true);
        }
    }
}

}  // namespace fg
