/*
 * Takes its reflected members from DelayedSceneLoader and adds none.
 */
#include "flow/nextcalling.h"

namespace fg {

FG_REFLECT(nextcalling, b) {
    DelayedSceneLoader::describe(b);
}

}  // namespace fg
