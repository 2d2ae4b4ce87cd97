#pragma once
#include "platform/core/Component.h"

namespace fg {

/// Shows a level's landmine group on every level but the first.
class landmineactivittt : public Component {
    FG_COMPONENT(landmineactivittt)
public:
    Ref<GameObject> landminn;
    void update() override;
};

}  // namespace fg
