/*
 * Builds the ad settings by reading the "ads" config over the defaults of AdSettings. The table
 * kNames ties each kind's text name to its enum value and its slot in formats, and serves the
 * lookups as well as the section names. Numbers are clamped after reading, so a loaded config
 * leaves its rates within 0 to 1 and its times at zero or more.
 */
#include "engine/services/ad_settings.h"

#include <algorithm>

#include "engine/assets/asset_folder.h"
#include "engine/core/trace.h"
#include "engine/services/config_file.h"

namespace engine {

namespace {
// The order must follow the AdKind values, since they are cast to and from positions here.
constexpr std::array<std::string_view, kAdKinds> kNames = {"interstitial", "video", "banner", "bigbanner"};

// For example, 1.5 becomes 1 and -0.2 becomes 0.
double Share(double value) { return std::clamp(value, 0.0, 1.0); }
}  // namespace

std::string_view AdKindName(AdKind kind) { return kNames[static_cast<size_t>(kind)]; }

std::optional<AdKind> AdKindNamed(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<AdKind>(i);
    return std::nullopt;
}

AdSettings AdSettings::Load(const AssetFolder& assets, Trace& trace) {
    AdSettings settings;
    const auto path = assets.Config("ads");
    const auto json = ReadConfigFile(path, trace);
    if (!json) return settings;
    for (size_t i = 0; i < kAdKinds; ++i) {
        const std::string name(kNames[i]);
        // A format without a section keeps its defaults; for video this also passes over the check
        // for empty placements.
        if (!json->contains(name)) continue;
        const auto& section = (*json)[name];
        AdFormatSettings& format = settings.formats[i];
        ReadSetting(section, "unit", format.unit, path, trace);
        ReadSetting(section, "fillRate", format.fillRate, path, trace);
        ReadSetting(section, "failureRate", format.failureRate, path, trace);
        ReadSetting(section, "loadSeconds", format.loadSeconds, path, trace);
        ReadSetting(section, "capSeconds", format.capSeconds, path, trace);
        ReadSetting(section, "showSeconds", format.showSeconds, path, trace);
        format.fillRate = Share(format.fillRate);
        format.failureRate = Share(format.failureRate);
        format.loadSeconds = std::max(0.0, format.loadSeconds);
        format.capSeconds = std::max(0.0, format.capSeconds);
        format.showSeconds = std::max(0.0, format.showSeconds);
        if (name == "video") {
            ReadSetting(section, "gameIds", settings.videoGameIds, path, trace);
            ReadSetting(section, "placements", settings.videoPlacements, path, trace);
            // Once a video section is present, the list ends up with at least one placement.
            if (settings.videoPlacements.empty()) {
                trace.Write(path.string() + ": \"placements\" is empty; using \"video\"");
                settings.videoPlacements = {"video"};
            }
        }
    }
    return settings;
}

}  // namespace engine
