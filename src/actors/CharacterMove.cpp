/*
 * Supplies the ring of timed steps that makes a runner circle; the inherited code does the moving.
 */
#include "actors/CharacterMove.h"

#include "platform/graphics/Animation.h"
#include "platform/physics/PhysicsCharacter.h"

namespace fg {

FG_REFLECT(CharacterMove, b) {
    RunningCharacter::reflectRunner(b);
}

// From the default yRotation of 5, it heads 5 degrees at 2 s, 20 at 4 s and 35 at 6 s.
CharacterMove::CharacterMove()
    : RunningCharacter(
          Ring{2, {{{true, 15, 2, 1, false}, {true, 15, 2, 2, false}, {true, 15, 2, 0, true}}}}) {}

}  // namespace fg
