/*
 * Registers the delayed scene load for the splash's own loader type.
 */
#include "flow/start.h"

namespace fg {

FG_REFLECT(start, b) {
    DelayedSceneLoader::describe(b);
}

}  // namespace fg
