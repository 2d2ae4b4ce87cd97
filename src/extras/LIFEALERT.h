#pragma once
#include "platform/core/Component.h"

namespace fg {

class Image;

/// The lives alert: each time its object is shown it brings up the message the lives panel
/// raised ("successsprite" or "failedsprite" = "done"), takes the message down, and fades
/// its own image out at FadeOutSpeed alpha a second.
class LIFEALERT : public Component {
    FG_COMPONENT(LIFEALERT)
public:
    Ref<GameObject> LifeAlertSUCESS;
    Ref<GameObject> LifeAlertFail;
    /// Alpha lost per second: 0.5 fades from full to invisible in 2 s.
    float FadeOutSpeed = 0.5f;
    /// The image of the alert's own object, looked up when the component starts.
    Ref<Image> img;

    void start() override;
    void onEnable() override;

private:
    Routine fadeOut();
};

}  // namespace fg
