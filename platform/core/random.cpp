/*
 * Turns one seed into a repeatable stream of 64-bit numbers and shapes it into integers and
 * floats. The member functions all draw through next(), which advances four state words. The free
 * functions draw from the current world's generator, so their callers share one sequence.
 */
#include "platform/core/random.h"

#include "platform/core/world.h"

namespace platform {

namespace {
uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::setSeed(uint64_t seed) {
    uint64_t x = seed;
    // The four inputs differ and the mixing is one-to-one, so the words cannot all be zero, a
    // state next() would never leave.
    for (uint64_t& s : s_) s = splitmix(x);
}

uint64_t Random::next() {
    const uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first because the difference can overflow int. With span 10 the limit ends in 610,
    // so the top six draws are retried.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps every value equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do r = next();
    while (r >= limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(r % span));
}

float Random::value() {
    // 24 random bits over [0, 2^24], both ends reachable.
    return static_cast<float>(next() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

int randomRange(int minInclusive, int maxExclusive) {
    return World::current().random().range(minInclusive, maxExclusive);
}
float randomRange(float minInclusive, float maxInclusive) {
    return World::current().random().range(minInclusive, maxInclusive);
}
float randomValue() { return World::current().random().value(); }

}  // namespace platform
