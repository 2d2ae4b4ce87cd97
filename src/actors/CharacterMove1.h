#pragma once
#include "actors/RunningCharacter.h"

namespace fg {

/// A runner going back and forth: about turn every 4 s.
class CharacterMove1 : public RunningCharacter {
    FG_COMPONENT(CharacterMove1)
public:
    CharacterMove1();
};

}  // namespace fg
