#pragma once
#include "platform/core/Component.h"

namespace fg {

/// The vehicle's delivery: reaching the checkpoint ("CheckPoint") completes the task once,
/// unless the time has already run out.
class TractorColliderwithHall : public Component {
    FG_COMPONENT(TractorColliderwithHall)
public:
    bool signalPending = true;

    void onTriggerEnter(Collider& other) override;
};

}  // namespace fg
