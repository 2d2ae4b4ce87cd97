#pragma once
#include "platform/core/Component.h"

namespace fg {

/// The finish light of a task level: the tractor ("Tractor") reaching it almost freezes the
/// game and shows the success panel; the first arrival records the chosen task level in
/// "levels" (+2 score). The panel's button returns to the task menu "Main Menu".
class LightWithTractor : public Component {
    FG_COMPONENT(LightWithTractor)
public:
    Ref<GameObject> success;
    bool firstPass = true;

    void start() override;
    void onTriggerEnter(Collider& other) override;
    void onClick();
};

}  // namespace fg
