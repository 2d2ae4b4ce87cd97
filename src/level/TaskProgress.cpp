#include "level/TaskProgress.h"

#include <cmath>

namespace fg::task {

int percent(float count) {
    const float p = count / kFieldObjects * 100.0f;
    // nearbyint follows the default rounding mode: to nearest, ties to even.
    return static_cast<int>(std::nearbyint(p));
}

std::string label(float count, const char* separator) {
    return std::to_string(percent(count)) + separator + "% Done !";
}

}  // namespace fg::task
