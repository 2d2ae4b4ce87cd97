#pragma once
#include "platform/core/Component.h"

namespace fg {

/// The handbrake lock of the parking zone: while "rrcc_control" is "brakeapply" it holds
/// the car controller's handbrake button down in every physics step, whatever the player
/// does with it.
class brakeapply : public Component {
    FG_COMPONENT(brakeapply)
public:
    /// The object carrying the handbrake button (a PedalButton).
    Ref<GameObject> handbrakee;

    void fixedUpdate() override;
};

}  // namespace fg
