/*
 * Registers what CharacterSkin describes; the behaviour lies in that base.
 */
#include "menu/changetexture3.h"

namespace fg {

FG_REFLECT(changetexture3, b) {
    CharacterSkin::describe(b);
}

}  // namespace fg
