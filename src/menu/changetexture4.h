#pragma once
#include "menu/CharacterSkin.h"

namespace fg {

/// The tractor skin of a character model, on material slots 0 to 5.
class changetexture4 : public CharacterSkin {
    FG_COMPONENT(changetexture4)
public:
    changetexture4() : CharacterSkin(6) {}
};

}  // namespace fg
