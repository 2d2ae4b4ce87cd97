/*
 * Registers the members described by CharacterSkin, which supplies the behaviour.
 */
#include "menu/changetexture2.h"

namespace fg {

FG_REFLECT(changetexture2, b) {
    CharacterSkin::describe(b);
}

}  // namespace fg
