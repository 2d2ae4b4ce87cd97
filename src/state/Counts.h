#pragma once
// Counts that only grow in play (cash, score) are held at the largest 32-bit value rather
// than wrapping round to a negative number: a player with nearly 2^31 cash who earns 100
// more keeps the most cash there is.

#include <cstdint>
#include <string_view>

namespace fg {

class Store;

/// a + b, held at INT32_MAX (or INT32_MIN) instead of overflowing.
int32_t saturatingAdd(int32_t a, int32_t b);

/// Adds `amount` to the integer stored under `key` (0 when absent), saturating.
void addToCount(Store& store, std::string_view key, int32_t amount);

}  // namespace fg
