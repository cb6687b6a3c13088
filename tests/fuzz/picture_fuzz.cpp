// The picture decoder for downloaded icons and interstitials.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/services/picture_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto decoded = engine::DecodePicture(std::string_view(reinterpret_cast<const char*>(data), size), 4096);
    // The 4096 passed to the decoder is its limit for each side, so a larger decoded picture
    // traps; input that yields no picture passes.
    if (decoded.picture && (decoded.picture->width > 4096 || decoded.picture->height > 4096)) __builtin_trap();
    return 0;
}
