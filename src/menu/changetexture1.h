#pragma once
#include "menu/TextureSkin.h"

namespace fg {

/// The landscape by mode, once when it starts: mountain, city, desert and snow take
/// textures 0 to 3, and the city scenery shows only in the city.
class changetexture1 : public TextureSkin {
    FG_COMPONENT(changetexture1)
public:
    bool onebool = false;
    Ref<GameObject> CITYENVOR;

    void start() override;
};

}  // namespace fg
