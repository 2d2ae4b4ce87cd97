#pragma once
#include "platform/core/Component.h"

namespace fg {

/// The beam of a lamp seen in the dark air: `beam` shows while the lamp's light (on the
/// same object) is switched on and hides with it.
class LampBeam : public Component {
    FG_COMPONENT(LampBeam)
public:
    Ref<GameObject> beam;

    void start() override;
    void lateUpdate() override;
};

}  // namespace fg
