/*
 * Fills this type's reflection table from its base, DelayedSceneLoader.
 */
#include "flow/loading.h"

namespace fg {

FG_REFLECT(loading, b) {
    DelayedSceneLoader::describe(b);
}

}  // namespace fg
