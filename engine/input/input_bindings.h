#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace engine {

// How keys and a gamepad move the named axes. Keys are SDL key codes; gamepad inputs are SDL
// game-controller buttons and axes (the same layout for every common pad).
struct InputBindings {
    struct Keys {
        std::vector<int32_t> negative, positive;
    };
    struct Gamepad {
        int stick = -1;  // an axis giving the whole range, or -1
        bool invert = false;
        std::vector<int> negativeButtons, positiveButtons;
        std::vector<int> negativeTriggers, positiveTriggers;  // axes giving 0 to 1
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

    // What a player reads for an input: keys as the keyboard names them ("Left", "A"), pad
    // inputs in words ("A", "d-pad up", "left stick", "right trigger").
    static std::string KeyLabel(int32_t key);
    static std::string PadButtonLabel(int button);
    static std::string PadAxisLabel(int axis);
    // The same from a file's contents already read; `source` names them in `error`.
    static InputBindings FromJson(const nlohmann::json& json, const std::string& source,
                                  std::string& error);
};

}  // namespace engine
