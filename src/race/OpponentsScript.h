#pragma once
#include "race/RaceOpponent.h"

namespace fg {

/// The first opponent of the race.
class OpponentsScript : public RaceOpponent {
    FG_COMPONENT(OpponentsScript)
};

}  // namespace fg
