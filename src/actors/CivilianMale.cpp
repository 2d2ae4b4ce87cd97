/*
 * Registers the shared walking civilian's members for reflection, adding none.
 */
#include "actors/CivilianMale.h"

namespace fg {

FG_REFLECT(CivilianMale, b) {
    WalkingCivilian::reflectShared(b);
}

}  // namespace fg
