/*
 * Registers the inherited hide operation for this preset, through TimedHide::describe.
 */
#include "flow/handactivee.h"

namespace fg {

FG_REFLECT(handactivee, b) {
    TimedHide::describe(b);
}

}  // namespace fg
