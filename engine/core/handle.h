#pragma once

#include <cstdint>

namespace engine {

// An index plus a generation: it answers "gone" once its slot has been reused or freed, so
// timed calls, sequences, bindings and references never touch a destroyed object.
struct Handle {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live slot

    explicit operator bool() const { return generation != 0; }
    friend bool operator==(Handle, Handle) = default;
};

}  // namespace engine
