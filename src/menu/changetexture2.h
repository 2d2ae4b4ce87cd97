#pragma once
#include "menu/CharacterSkin.h"

namespace fg {

/// The tractor skin of a character model, on material slots 0 to 3.
class changetexture2 : public CharacterSkin {
    FG_COMPONENT(changetexture2)
public:
    changetexture2() : CharacterSkin(4) {}
};

}  // namespace fg
