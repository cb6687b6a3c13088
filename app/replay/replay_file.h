#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

// A recorded run: where it starts, what the player did on which frame, and how long it lasts.
// The format is in docs/reliability.md.
struct ReplayFile {
    struct Event {
        enum class Kind { Axis, Press };
        int64_t frame = 0;
        Kind kind = Kind::Axis;
        std::string name;  // the axis, or the path of the button
        float value = 0;
    };

    std::optional<std::string> scene;  // none: the first scene of the build list
    uint64_t seed = 1;
    std::vector<std::pair<std::string, int32_t>> prefs;
    int64_t frames = 0;
    std::vector<Event> events;  // in frame order
    std::optional<uint64_t> hash;
};

// The file's text read into a replay; empty, with "line N: why" in `error`, when it is malformed.
std::optional<ReplayFile> ParseReplay(std::string_view text, std::string& error);

}  // namespace app
