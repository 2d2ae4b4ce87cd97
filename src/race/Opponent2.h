#pragma once
#include "race/RaceOpponent.h"

namespace fg {

/// The second opponent of the race.
class Opponent2 : public RaceOpponent {
    FG_COMPONENT(Opponent2)
};

}  // namespace fg
