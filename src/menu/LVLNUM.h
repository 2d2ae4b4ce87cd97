#pragma once
#include "platform/core/Component.h"

namespace fg {

class Text;

/// The farm level's number on its HUD: "LVL- " and the level, set once at start.
class LVLNUM : public Component {
    FG_COMPONENT(LVLNUM)
public:
    Ref<Text> label;

    void start() override;
};

}  // namespace fg
