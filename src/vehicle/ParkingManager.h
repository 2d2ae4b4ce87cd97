#pragma once
#include "platform/core/Component.h"
#include "state/SharedState.h"

namespace fg {

/// The parking zone, on a trigger volume: a bus-tagged vehicle driving in locks the
/// handbrake ("rrcc_control" = "brakeapply"), then 0.5 s later the waiting civilians change
/// groups (bahrcivilian) and 0.4 s after that they start walking (iscivilianwalk).
class ParkingManager : public Component, public ParkingManagerShared {
    FG_COMPONENT(ParkingManager)
public:
    bool parkingbrake = false;

    void awake() override;
    void start() override;
    void onTriggerEnter(Collider& other) override;

    // Timed steps after the bus has arrived.
    void civilianwalk();
    void chal();
};

}  // namespace fg
