// The promotion feeds as the icon feed and the house interstitial read them: split into lines,
// each line a link that the link opener hands on or refuses.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/trace.h"
#include "engine/services/link_opener.h"
#include "game/ads/promo_fetch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Trace trace;
    engine::LinkOpener links(trace);
    for (const std::string& line : game::SplitAtLineFeeds(std::string_view(reinterpret_cast<const char*>(data), size))) {
        const bool refused = !links.Refusal(line).empty();
        if (links.Open(line) == refused) __builtin_trap();  // Open must agree with Refusal
    }
    return 0;
}
