#pragma once
#include "platform/core/Component.h"

namespace fg {

/// On the mode-selection panel: each time it opens, the medium banner replaces the
/// bottom-left one.
class modeselectionads : public Component {
    FG_COMPONENT(modeselectionads)
public:
    void onEnable() override;
};

}  // namespace fg
