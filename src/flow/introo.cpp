/*
 * Gives this overlay the reflected hideNow operation that TimedHide supplies.
 */
#include "flow/introo.h"

namespace fg {

FG_REFLECT(introo, b) {
    TimedHide::describe(b);
}

}  // namespace fg
