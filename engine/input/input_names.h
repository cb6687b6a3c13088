#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Our names for keys and gamepad controls: what bindings files say and what the platform layer
// reports in its events. Each answers the name as events spell it, or none for a name that
// names nothing. Letters do not care about case.

// A key: one character ("A", "7", ";") or a key's name ("Left", "Space", "Keypad 8").
std::optional<std::string> KeyName(std::string_view name);
// A gamepad button in the common layout: "a", "b", "x", "y", "dpup", "leftshoulder", ...
std::optional<std::string> PadButtonName(std::string_view name);
// A gamepad axis: "leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"; a leading
// "+" or "-" is allowed and ignored.
std::optional<std::string> PadAxisName(std::string_view name);
// Triggers read 0 to 1, sticks -1 to 1.
bool IsPadTrigger(std::string_view axis);

}  // namespace engine
