/*
 * Holds a civilian back with a timed call that sets the flag mayWalk reads, then swaps her for
 * another object on arrival.
 */
#include "actors/CivilianFemaleDEMO.h"

namespace fg {

FG_REFLECT(CivilianFemaleDEMO, b) {
    WalkingCivilian::reflectShared(b);
    b.field("othergm", &CivilianFemaleDEMO::othergm);
    b.field("demoone", &CivilianFemaleDEMO::demoone);
    b.op("demoonetrue", &CivilianFemaleDEMO::demoonetrue);
}

void CivilianFemaleDEMO::start() {
    WalkingCivilian::start();
    // Clears any value set beforehand, so the wait always applies.
    demoone = false;
    invoke("demoonetrue", kWaitSeconds);
}

void CivilianFemaleDEMO::demoonetrue() {
    demoone = true;
}

void CivilianFemaleDEMO::arrive() {
    faceVehicle();
    if (GameObject* other = othergm.get()) {
        other->setActive(true);
    }
    gameObject()->setActive(false);
}

}  // namespace fg
