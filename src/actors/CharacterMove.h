#pragma once
#include "actors/RunningCharacter.h"

namespace fg {

/// A runner on a slow circle: 15 degrees more every 2 s.
class CharacterMove : public RunningCharacter {
    FG_COMPONENT(CharacterMove)
public:
    CharacterMove();
};

}  // namespace fg
