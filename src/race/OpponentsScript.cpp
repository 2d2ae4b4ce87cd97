/*
 * Registers the inherited `script` field through RaceOpponent, which also supplies the trigger
 * handling.
 */
#include "race/OpponentsScript.h"

namespace fg {

FG_REFLECT(OpponentsScript, b) {
    RaceOpponent::reflectOpponent(b);
}

}  // namespace fg
