/*
 * Runs the bus arrival as a chain of timed calls: the trigger stores the brake command and
 * schedules civilianwalk, which raises one flag and schedules chal, which raises the other.
 */
#include "vehicle/ParkingManager.h"

#include "platform/physics/Physics.h"
#include "platform/store/Store.h"
#include "state/Keys.h"

namespace fg {

FG_REFLECT(ParkingManager, b) {
    b.field("parkingbrake", &ParkingManager::parkingbrake);
    b.op("civilianwalk", &ParkingManager::civilianwalk);
    b.op("chal", &ParkingManager::chal);
}

void ParkingManager::awake() {
    parkingbrake = false;
    iscivilianwalk = false;
    bahrcivilian = false;
}

void ParkingManager::start() {
    // Replaces any "brakeapply" still stored, so the level starts with the handbrake command
    // cleared.
    prefs().setString(keys::rrcc_control, "noO");
    parkingbrake = false;
}

void ParkingManager::onTriggerEnter(Collider& other) {
    if (!other.gameObject()->compareTag("Bus")) {
        return;
    }
    prefs().setString(keys::rrcc_control, "brakeapply");
    invoke("civilianwalk", 0.5f);
    parkingbrake = true;
}

void ParkingManager::civilianwalk() {
    bahrcivilian = true;
    // Counted from this call, so iscivilianwalk follows 0.5 + 0.4 = 0.9 s after the bus entered.
    invoke("chal", 0.4f);
}

void ParkingManager::chal() {
    iscivilianwalk = true;
}

}  // namespace fg
