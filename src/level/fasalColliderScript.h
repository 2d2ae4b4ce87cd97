#pragma once
#include "platform/core/Component.h"

namespace fg {

class Text;

/// The harvester head: every crop ("fasal") it meets is cut (counted and taken from the
/// field); at 95 % of the field's 176 crops it tells the task session the work is done.
/// Once the time has run out ("faileddd" = 10) the label and the signal stand still.
class fasalColliderScript : public Component {
    FG_COMPONENT(fasalColliderScript)
public:
    static constexpr int kDonePercent = 95;

    float count = 0;
    Ref<Text> progressLabel;
    bool signalPending = true;

    void update() override;
    void onTriggerEnter(Collider& other) override;
};

}  // namespace fg
