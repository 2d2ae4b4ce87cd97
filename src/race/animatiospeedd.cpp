/*
 * Applies the same two settings at the start and again on every update, so a speed changed
 * elsewhere lasts only until the next update.
 */
#include "race/animatiospeedd.h"

#include "platform/graphics/Animation.h"

namespace fg {

FG_REFLECT(animatiospeedd, b) {
    b.field("bike0", &animatiospeedd::bike0);
}

void animatiospeedd::start() {
    apply();
}

void animatiospeedd::update() {
    apply();
}

void animatiospeedd::apply() {
    if (Animation* a = bike0.get()) {
        a->setSpeed("Race_Animation_03", 5);
    }
    if (auto* own = gameObject()->getComponent<Animation>()) {
        own->play();
    }
}

}  // namespace fg
