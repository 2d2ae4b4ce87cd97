/*
 * Reads the stored control mode again in each physics step and, on a match, sets the linked
 * button's flag; nothing here clears the flag afterwards.
 */
#include "vehicle/brakeapply.h"

#include "platform/store/Store.h"
#include "state/Keys.h"
#include "vehicle/PedalButton.h"

namespace fg {

FG_REFLECT(brakeapply, b) {
    b.field("handbrakee", &brakeapply::handbrakee);
}

void brakeapply::fixedUpdate() {
    if (prefs().getString(keys::rrcc_control) != "brakeapply") {
        return;
    }
    GameObject* holder = handbrakee.get();
    if (PedalButton* button = holder ? holder->getComponent<PedalButton>() : nullptr) {
        button->pressing = true;
    }
}

}  // namespace fg
