#pragma once
// Seeded random numbers: the same seed gives the same game, so scenario runs repeat.

#include <cstdint>
#include <random>

namespace fg {

class Random {
public:
    explicit Random(uint64_t seed = 20261223) : gen_(seed) {}
    void seed(uint64_t s) { gen_.seed(s); }
    /// An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);
    /// A float in [minInclusive, maxInclusive].
    float rangef(float minInclusive, float maxInclusive);

private:
    std::mt19937_64 gen_;
};

}  // namespace fg
