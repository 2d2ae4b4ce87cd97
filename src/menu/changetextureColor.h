#pragma once
#include "menu/TextureSkin.h"

namespace fg {

/// A blinker: from half a second after it starts, its object's own material copy takes
/// texture 0 and texture 1 in turn, 1.5 s each.
class changetextureColor : public TextureSkin {
    FG_COMPONENT(changetextureColor)
public:
    static constexpr float kFirstDelay = 0.5f;
    static constexpr float kPeriod = 1.5f;

    void start() override;
    void applyTexture(int k) override;

    // Timed calls of the blink.
    void one();
    void two();
};

}  // namespace fg
