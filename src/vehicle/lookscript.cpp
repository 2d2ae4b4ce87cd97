/*
 * Repeats the tag lookup on each call; when it finds nothing, the object keeps its last rotation.
 */
#include "vehicle/lookscript.h"

#include "platform/engine/Engine.h"

namespace fg {

FG_REFLECT(lookscript, b) {
    b.field("target", &lookscript::target);
}

void lookscript::aim() {
    target = engine().findWithTag("CheckPoint");
    if (const GameObject* t = target.get()) {
        transform().lookAt(t->transform().position());
    }
}

}  // namespace fg
