#pragma once
#include "platform/core/Component.h"

namespace fg {

/// On the vehicle: clears the failure reason when the level starts and reports "injured"
/// when the vehicle hits a civilian (an object tagged "innocent").
class civiliancollisions : public Component {
    FG_COMPONENT(civiliancollisions)
public:
    void start() override;
    void onCollisionEnter(const Collision& collision) override;
};

}  // namespace fg
