#include "menu/changedriverSelected.h"

#include "audio/Bgsoundscript.h"
#include "menu/MenuCommon.h"

namespace fg {

FG_REFLECT(changedriverSelected, b) {
    b.field("charselected", &changedriverSelected::charselected);
    b.op("horn", &changedriverSelected::horn);
    b.op("malechar", &changedriverSelected::malechar);
    b.op("femalechar", &changedriverSelected::femalechar);
}

void changedriverSelected::horn() {
    if (Bgsoundscript* s = Bgsoundscript::Instance(world())) {
        s->hornsoundplay();
    }
}

void changedriverSelected::malechar() {
    menu::switchPanels(charselected, {0, 3}, {1, 2});
}

void changedriverSelected::femalechar() {
    menu::switchPanels(charselected, {1, 2}, {0, 3});
}

}  // namespace fg
