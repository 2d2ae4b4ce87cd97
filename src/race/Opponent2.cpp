/*
 * Registers the inherited `script` field for this type; the finish logic is RaceOpponent's.
 */
#include "race/Opponent2.h"

namespace fg {

FG_REFLECT(Opponent2, b) {
    RaceOpponent::reflectOpponent(b);
}

}  // namespace fg
