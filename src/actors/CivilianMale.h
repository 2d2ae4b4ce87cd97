#pragma once
#include "actors/WalkingCivilian.h"

namespace fg {

/// A man who walks to the parked vehicle; his arrival wins the level.
class CivilianMale : public WalkingCivilian {
    FG_COMPONENT(CivilianMale)
public:
    static constexpr CivilianGait kGait{"maleIdle", "maleWalk", 1.5f, 1.5f};
    CivilianMale() : WalkingCivilian(kGait) {}
};

}  // namespace fg
