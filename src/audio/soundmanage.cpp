/*
 * Checks every frame whether demoact is missing or inactive in the hierarchy, then activates
 * soundon once; onet keeps later frames from showing it again.
 */
#include "audio/soundmanage.h"

namespace fg {

FG_REFLECT(soundmanage, b) {
    b.field("soundon", &soundmanage::soundon);
    b.field("demoact", &soundmanage::demoact);
    b.field("onet", &soundmanage::onet);
}

void soundmanage::start() {
    onet = false;
}

void soundmanage::update() {
    GameObject* cut = demoact.raw();
    bool cutActive = cut && cut->activeInHierarchy();
    if (!cutActive && !onet) {
        if (GameObject* s = soundon.get()) {
            s->setActive(true);
        }
        onet = true;
    }
}

}  // namespace fg
