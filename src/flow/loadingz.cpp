/*
 * Reuses the DelayedSceneLoader reflection table for the longer preset.
 */
#include "flow/loadingz.h"

namespace fg {

FG_REFLECT(loadingz, b) {
    DelayedSceneLoader::describe(b);
}

}  // namespace fg
