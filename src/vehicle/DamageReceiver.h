#pragma once
// What a vehicle's hard hits are reported to: a component that takes damage from the speed of
// an impact (the farm level's health manager). The car controller holds one by a checked
// handle and calls it directly.

#include "platform/core/Component.h"

namespace fg {

class DamageReceiver : public Component {
public:
    /// A collision at relative speed `impactSpeed` (m/s).
    virtual void receiveDamage(float impactSpeed) = 0;
};

}  // namespace fg
