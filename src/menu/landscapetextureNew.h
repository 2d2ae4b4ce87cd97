#pragma once
#include "menu/TextureSkin.h"

namespace fg {

/// The landscape by level as landscapetexture, and in a scene named "CarSelection" every
/// frame by the tractor on show: tractor k takes texture k mod 4.
class landscapetextureNew : public TextureSkin {
    FG_COMPONENT(landscapetextureNew)
public:
    bool onebool = false;

    void start() override;
    void update() override;
};

}  // namespace fg
