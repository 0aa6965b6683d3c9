#pragma once
// A seedable uniform random source (xoshiro256**), the same sequence for the same seed on
// every platform.

#include <cstdint>

namespace platform {

class Random {
public:
    explicit Random(uint64_t seed = 1) { setSeed(seed); }
    void setSeed(uint64_t seed);

    uint64_t next();
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    float range(float minInclusive, float maxInclusive);
    // Uniform float in [0, 1].
    float value();

private:
    uint64_t s_[4];
};

// The running world's random source.
int randomRange(int minInclusive, int maxExclusive);
float randomRange(float minInclusive, float maxInclusive);
float randomValue();

}  // namespace platform
