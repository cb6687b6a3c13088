#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AssetFolder;
class Trace;

// The ad formats of the stand-in networks. Banner is the small bottom banner, BigBanner the
// medium rectangle at the bottom left.
enum class AdKind { Interstitial, Video, Banner, BigBanner };
constexpr size_t kAdKinds = 4;

std::string_view AdKindName(AdKind kind);  // "interstitial", "video", "banner", "bigbanner"
std::optional<AdKind> AdKindNamed(std::string_view name);

// How one format of the stand-in networks behaves. Times are real seconds, as an ad network's are.
struct AdFormatSettings {
    std::string unit;          // ad unit identifier
    double fillRate = 1.0;     // share of completed loads that bring an ad
    double failureRate = 0.0;  // share of loads that fail with a network error before any fill
    double loadSeconds = 1.0;  // load latency
    double capSeconds = 0.0;   // frequency cap: after a show, not ready again for this long
    double showSeconds = 5.0;  // how long a full-screen ad stays up unless closed
};

// config/ads.json: one section per format ("interstitial", "video", "banner", "bigbanner") with
// the fields above, and for the video network the game identifiers it knows and its placements
// (the first is the default placement).
struct AdSettings {
    std::array<AdFormatSettings, kAdKinds> formats;
    std::vector<std::string> videoGameIds;  // empty: every identifier is taken
    std::vector<std::string> videoPlacements{"video"};

    AdFormatSettings& Of(AdKind kind) { return formats[static_cast<size_t>(kind)]; }
    const AdFormatSettings& Of(AdKind kind) const { return formats[static_cast<size_t>(kind)]; }

    static AdSettings Load(const AssetFolder& assets, Trace& trace);
};

}  // namespace engine
