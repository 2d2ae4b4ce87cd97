/*
 * Registers the shared walking civilian's members for reflection, adding none.
 */
#include "actors/CivilianFemale.h"

namespace fg {

FG_REFLECT(CivilianFemale, b) {
    WalkingCivilian::reflectShared(b);
}

}  // namespace fg
