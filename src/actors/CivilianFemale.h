#pragma once
#include "actors/WalkingCivilian.h"

namespace fg {

/// A woman who walks to the parked vehicle; her arrival wins the level.
class CivilianFemale : public WalkingCivilian {
    FG_COMPONENT(CivilianFemale)
public:
    static constexpr CivilianGait kGait{"idle", "walk", 1.5f, 1.5f};
    CivilianFemale() : WalkingCivilian(kGait) {}
};

}  // namespace fg
