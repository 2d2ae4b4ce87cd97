#pragma once
#include "menu/CharacterSkin.h"

namespace fg {

/// The tractor skin of a character model, on material slots 0 and 1.
class changetexture3 : public CharacterSkin {
    FG_COMPONENT(changetexture3)
public:
    changetexture3() : CharacterSkin(2) {}
};

}  // namespace fg
