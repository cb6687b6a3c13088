#pragma once

#include <filesystem>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// How keys and a gamepad move the named axes. Keys, buttons and axes go by the names of
// input_names.h, as events report them; gamepads share one layout, the common pad's.
struct InputBindings {
    struct Keys {
        std::vector<std::string> negative, positive;
    };
    struct Gamepad {
        std::string stick;  // an axis giving the whole range, or empty
        bool invert = false;
        std::vector<std::string> negativeButtons, positiveButtons;
        std::vector<std::string> negativeTriggers, positiveTriggers;  // axes giving 0 to 1
    };

    std::map<std::string, Keys, std::less<>> keys;
    std::map<std::string, Gamepad, std::less<>> gamepad;
    float deadZone = 0.15f;    // of a stick, as a fraction of its travel
    float sensitivity = 3.0f;  // how fast a held key moves its axis, per second
    float gravity = 3.0f;      // how fast a released key lets it fall back, per second
    float mouseSensitivity = 0.1f;
    bool autoAccelerate = false;

    // Arrows and WASD; left stick, d-pad, triggers and A/B on a gamepad.
    static InputBindings Defaults();
    // The file's bindings. A missing file gives the defaults quietly; a malformed one gives the
    // defaults and `error`, which names the file and the key at fault.
    static InputBindings Load(const std::filesystem::path& file, std::string& error);

    // What a player reads for a pad input, in words ("A", "d-pad up", "left stick", "right
    // trigger"); keys read as they are named ("Left", "A").
    static std::string PadButtonLabel(std::string_view button);
    static std::string PadAxisLabel(std::string_view axis);
    // The same from a file's contents already read; `source` names them in `error`.
    static InputBindings FromJson(const nlohmann::json& json, const std::string& source,
                                  std::string& error);
};

}  // namespace engine
