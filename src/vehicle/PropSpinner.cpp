/*
 * Applies the fixed rotation step once per update while spinning() allows it.
 */
#include "vehicle/PropSpinner.h"

namespace fg {

void PropSpinner::update() {
    if (spinning()) {
        transform().rotate(step_);
    }
}

}  // namespace fg
