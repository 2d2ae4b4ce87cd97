/*
 * Each update reuses Hall's castDown and destroys the object hit if it is tagged "plough".
 */
#include "level/Hallnew.h"

#include "level/Hall.h"
#include "platform/engine/Engine.h"

namespace fg {

FG_REFLECT(Hallnew, b) {
    (void)b;
}

void Hallnew::update() {
    if (!castDown(*this, hit)) {
        return;
    }
    GameObject* o = hit.gameObject();
    if (o && o->compareTag("plough")) {
        engine().destroy(o);
    }
}

}  // namespace fg
