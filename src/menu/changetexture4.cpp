/*
 * Adds only the registration of CharacterSkin's described members.
 */
#include "menu/changetexture4.h"

namespace fg {

FG_REFLECT(changetexture4, b) {
    CharacterSkin::describe(b);
}

}  // namespace fg
