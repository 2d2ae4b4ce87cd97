/*
 * Turns a driver button into a fixed set of shown and hidden objects. Both choices go through
 * choose(), which ends the alternating figures before it switches the panels.
 */
#include "menu/changedriverSelected.h"

#include "audio/Bgsoundscript.h"
#include "menu/MenuCommon.h"
#include "menu/changedriver.h"

namespace fg {

FG_REFLECT(changedriverSelected, b) {
    b.field("charselected", &changedriverSelected::charselected);
    b.field("turns", &changedriverSelected::turns);
    b.op("horn", &changedriverSelected::horn);
    b.op("malechar", &changedriverSelected::malechar);
    b.op("femalechar", &changedriverSelected::femalechar);
}

void changedriverSelected::horn() {
    if (Bgsoundscript* s = Bgsoundscript::Instance(world())) {
        s->hornsoundplay();
    }
}

void changedriverSelected::choose(std::initializer_list<int> shown,
                                  std::initializer_list<int> hidden) {
    // The choice lasts for the rest of the scene: the figures stop taking turns.
    if (changedriver* t = turns.get()) {
        // A turn already scheduled would otherwise switch the figures again up to 5 s after the
        // choice.
        t->stop();
    }
    menu::switchPanels(charselected, shown, hidden);
}

void changedriverSelected::malechar() {
    // The two lists together name all four elements, so changing from one driver to the other
    // leaves nothing of the earlier choice on show.
    choose({0, 3}, {1, 2});
}

void changedriverSelected::femalechar() {
    choose({1, 2}, {0, 3});
}

}  // namespace fg
