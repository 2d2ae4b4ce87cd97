/*
 * Adds to counts without wrapping at the 32-bit limits.
 */
#include "state/Counts.h"

#include <limits>

#include "platform/store/Store.h"

namespace fg {

int32_t saturatingAdd(int32_t a, int32_t b) {
    int32_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        // Only operands of the same sign overflow, so b alone picks the limit.
        return b > 0 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
    }
    return sum;
}

void addToCount(Store& store, std::string_view key, int32_t amount) {
    store.setInt(key, saturatingAdd(store.getInt(key), amount));
}

}  // namespace fg
