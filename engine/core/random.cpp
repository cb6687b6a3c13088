#include "engine/core/random.h"

namespace engine {

float Random::Value() {
    // 24 random bits give every float step of [0, 1] with 1 itself included.
    return static_cast<float>(engine_() >> 40) / static_cast<float>((1u << 24) - 1);
}

int32_t Random::Range(int32_t min, int32_t maxExclusive) {
    if (maxExclusive <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    // Rejection keeps every value equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do r = engine_();
    while (r >= limit);
    return static_cast<int32_t>(min + static_cast<int64_t>(r % span));
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

}  // namespace engine
