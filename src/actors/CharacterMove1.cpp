/*
 * Supplies the ring of timed steps that sends a runner back and forth.
 */
#include "actors/CharacterMove1.h"

#include "platform/graphics/Animation.h"
#include "platform/physics/PhysicsCharacter.h"

namespace fg {

FG_REFLECT(CharacterMove1, b) {
    RunningCharacter::reflectRunner(b);
}

// Step 0 runs once, taking the default yRotation from 5 to 95; steps 1 and 2 then alternate
// headings 95 and 275.
CharacterMove1::CharacterMove1()
    : RunningCharacter(Ring{
          0, {{{false, 90, 4, 1, false}, {true, 180, 4, 2, false}, {true, 180, 4, 1, true}}}}) {}

}  // namespace fg
