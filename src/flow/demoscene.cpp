#include "flow/demoscene.h"

#include "state/SharedState.h"

namespace fg {

FG_REFLECT(demoscene, b) {
    b.field("onstartfalse", &demoscene::onstartfalse);
    b.op("skip", &demoscene::skip);
    b.op("ring", &demoscene::ring);
    b.op("answer", &demoscene::answer);
}

void demoscene::show(size_t i, bool on) {
    if (i < onstartfalse.size()) {
        if (GameObject* o = onstartfalse[i].get()) {
            o->setActive(on);
        }
    }
}

void demoscene::start() {
    if (GuiManagersShared::lvlNumber % 2 != 0) {
        for (size_t i : {0u, 1u, 2u, 4u, 5u, 6u}) {
            show(i, false);
        }
        show(3, true);
        // Ring at 4 s, answer at 7 s, back to the game at 15 s; a skip cancels none of it.
        invoke("ring", 4.0f);
        invoke("answer", 7.0f);
        invoke("skip", 15.0f);
    } else {
        skip();
    }
}

void demoscene::ring() {
    show(5, true);
}

void demoscene::answer() {
    show(6, true);
}

void demoscene::skip() {
    show(0, true);
    show(1, true);
    show(2, true);
    show(3, false);
    gameObject()->setActive(false);
    show(4, true);
}

}  // namespace fg
