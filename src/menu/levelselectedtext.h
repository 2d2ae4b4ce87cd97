#pragma once
#include "platform/core/Component.h"

namespace fg {

class Text;

/// The farm level's number on its complete panel: "LEVELS : " and the level, every frame.
class levelselectedtext : public Component {
    FG_COMPONENT(levelselectedtext)
public:
    Ref<Text> label;

    /// Shown with its panel already filled in, not a frame later.
    void onEnable() override { update(); }
    void update() override;
};

}  // namespace fg
