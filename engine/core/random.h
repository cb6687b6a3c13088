#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The one source of randomness. Seeded from the command line (--seed) so a headless run
// repeats exactly; the distributions are our own so results match across standard libraries.
class Random {
public:
    explicit Random(uint64_t seed = 1) : engine_(seed) {}
    void Seed(uint64_t seed) { engine_.seed(seed); }

    // Uniform in [0, 1].
    float Value();
    // Uniform integer in [min, maxExclusive); min when the range is empty.
    int32_t Range(int32_t min, int32_t maxExclusive);
    // Uniform float in [min, max].
    float Range(float min, float max);

private:
    std::mt19937_64 engine_;
};

}  // namespace engine
