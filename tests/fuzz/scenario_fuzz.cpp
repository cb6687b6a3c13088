// The scenario language's parser.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/scenario/scenario_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The parse result is dropped, so a run fails just by crashing or hanging.
    app::ParseScenario(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
