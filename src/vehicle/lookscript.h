#pragma once
#include "platform/core/Component.h"

namespace fg {

/// The guidance arrow: points at whichever object tagged "CheckPoint" is present, looked
/// up afresh every frame so checkpoints shown one after another are followed.
class lookscript : public Component {
    FG_COMPONENT(lookscript)
public:
    Ref<GameObject> target;

    void start() override { aim(); }
    void update() override { aim(); }

private:
    void aim();
};

}  // namespace fg
