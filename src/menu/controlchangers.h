#pragma once
#include "platform/core/Component.h"

namespace fg {

/// Opens the settings panel, which starts hidden; the panel's own buttons close it.
class controlchangers : public Component {
    FG_COMPONENT(controlchangers)
public:
    Ref<GameObject> settingPanel;

    void start() override;
    void setingtex();
};

}  // namespace fg
