/*
 * Registers the shared TimedHide operation for this second overlay type.
 */
#include "flow/introooo.h"

namespace fg {

FG_REFLECT(introooo, b) {
    TimedHide::describe(b);
}

}  // namespace fg
