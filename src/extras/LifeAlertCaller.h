#pragma once
#include "platform/core/Component.h"

namespace fg {

/// On the lives panel: brings the lives alert up again whenever the panel has raised a
/// message for it ("successsprite" or "failedsprite" = "done"), so a player who fills the
/// lives or runs out of them sees it said at once.
class LifeAlertCaller : public Component {
    FG_COMPONENT(LifeAlertCaller)
public:
    /// The object of the alert (LIFEALERT), shown again to bring up the message.
    Ref<GameObject> alert;

    void update() override;
    /// The panel closes: its alert goes down, to come back with the next message only.
    void onDisable() override;
};

}  // namespace fg
