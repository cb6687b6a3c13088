/*
 * Turns bindings JSON into an InputBindings, all or nothing. Parse starts from the built-in
 * defaults, replaces what the document mentions and throws a BadFile at the first problem;
 * ParseOrDefaults catches it, fills `error` with one line and hands back the plain defaults. The
 * helpers carry along the path of the value they read, such as "/keys/Horn/positive/0", so that
 * the line points at the entry at fault. Key and gamepad names pass through input_names.h on the
 * way, so the result holds them as events spell them.
 */
#include "engine/input/input_bindings.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "engine/assets/json_file.h"
#include "engine/input/input_names.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Thrown by Fail and caught in ParseOrDefaults, so it stays inside this code. An empty `where`
// stands for the document's root and is printed as "/".
struct BadFile {
    std::string where, what;
};

[[noreturn]] void Fail(std::string where, std::string what) {
    throw BadFile{std::move(where), std::move(what)};
}

const Json& Object(const Json& json, const std::string& where) {
    if (!json.is_object()) Fail(where, "expected an object");
    return json;
}

float Number(const Json& json, const std::string& where, float low, float high) {
    if (!json.is_number()) Fail(where, "expected a number");
    const double value = json.get<double>();
    // The range test is negated so that a NaN, which fails both comparisons, is refused as well.
    if (!(value >= low && value <= high))
        Fail(where,
             "expected a number from " + std::to_string(low) + " to " + std::to_string(high));
    return static_cast<float>(value);
}

std::vector<std::string> Names(const Json& json, const std::string& where) {
    if (!json.is_array()) Fail(where, "expected an array of names");
    std::vector<std::string> names;
    for (size_t i = 0; i < json.size(); ++i) {
        if (!json[i].is_string()) Fail(where + "/" + std::to_string(i), "expected a name");
        names.push_back(json[i].get<std::string>());
    }
    return names;
}

// Swaps each name for the spelling events use, so ["left", "a"] becomes "Left", "A". Order and
// duplicates are kept, and one unknown name fails the whole document.
std::vector<std::string> Keys(const Json& json, const std::string& where) {
    std::vector<std::string> keys;
    const std::vector<std::string> names = Names(json, where);
    for (size_t i = 0; i < names.size(); ++i) {
        std::optional<std::string> key = KeyName(names[i]);
        if (!key) Fail(where + "/" + std::to_string(i), "unknown key name \"" + names[i] + "\"");
        keys.push_back(std::move(*key));
    }
    return keys;
}

// A direction of a gamepad axis binding: buttons and triggers.
void PadInputs(const Json& json, const std::string& where, std::vector<std::string>& buttons,
               std::vector<std::string>& triggers) {
    const std::vector<std::string> names = Names(json, where);
    for (size_t i = 0; i < names.size(); ++i) {
        const std::optional<std::string> axis = PadAxisName(names[i]);
        // Sorts one mixed list into two, because buttons and triggers are read from different
        // events. A stick such as "leftx" is a known axis but still fails here: it spans both
        // directions and belongs under "stick". The sign is dropped from a trigger, so
        // "+lefttrigger" is stored as "lefttrigger".
        if (std::optional<std::string> button = PadButtonName(names[i]))
            buttons.push_back(std::move(*button));
        else if (axis && IsPadTrigger(*axis))
            triggers.push_back(*axis);
        else
            Fail(where + "/" + std::to_string(i),
                 "unknown gamepad button or trigger \"" + names[i] + "\"");
    }
}

// Starts from an empty Gamepad, not from the axis's default one, so whatever the document leaves
// out of an axis is unbound.
InputBindings::Gamepad PadBinding(const Json& json, const std::string& where) {
    InputBindings::Gamepad pad;
    for (const auto& [key, value] : Object(json, where).items()) {
        const std::string at = where + "/" + key;
        if (key == "stick") {
            const std::optional<std::string> axis =
                PadAxisName(value.is_string() ? value.get<std::string>() : "");
            // Triggers are refused because they go in the "negative" and "positive" lists. A
            // leading sign has already been dropped, so "-lefty" is stored as "lefty", and turning
            // a stick round takes "invert".
            if (!axis || IsPadTrigger(*axis))
                Fail(at, "expected a stick axis (leftx, lefty, rightx, righty)");
            pad.stick = *axis;
        } else if (key == "invert") {
            if (!value.is_boolean()) Fail(at, "expected true or false");
            pad.invert = value.get<bool>();
        } else if (key == "negative") {
            PadInputs(value, at, pad.negativeButtons, pad.negativeTriggers);
        } else if (key == "positive") {
            PadInputs(value, at, pad.positiveButtons, pad.positiveTriggers);
        } else {
            Fail(at, "unknown key");
        }
    }
    return pad;
}

// Top-level keys the document leaves out keep their default values, so an empty object gives
// exactly Defaults().
InputBindings Parse(const Json& json) {
    InputBindings b = InputBindings::Defaults();
    for (const auto& [key, value] : Object(json, "").items()) {
        const std::string at = "/" + key;
        if (key == "keys") {
            // A "keys" section replaces the whole default table and is not merged with it: one
            // that lists just "Horizontal" leaves "Vertical" and "Horn" without keys. The gamepad
            // table is separate and keeps its defaults unless it has a section too.
            b.keys.clear();
            for (const auto& [axis, keys] : Object(value, at).items()) {
                const std::string axisAt = at + "/" + axis;
                InputBindings::Keys bound;
                for (const auto& [direction, names] : Object(keys, axisAt).items()) {
                    if (direction == "negative")
                        bound.negative = Keys(names, axisAt + "/negative");
                    else if (direction == "positive")
                        bound.positive = Keys(names, axisAt + "/positive");
                    else
                        Fail(axisAt + "/" + direction, "unknown key");
                }
                // A direction the axis does not mention stays empty, which is how a one-sided axis
                // is written.
                b.keys[axis] = std::move(bound);
            }
        } else if (key == "gamepad") {
            b.gamepad.clear();
            for (const auto& [axis, pad] : Object(value, at).items())
                b.gamepad[axis] = PadBinding(pad, at + "/" + axis);
        } else if (key == "deadZone") {
            b.deadZone = Number(value, at, 0.0f, 0.95f);
        } else if (key == "sensitivity") {
            b.sensitivity = Number(value, at, 0.0f, 1000.0f);
        } else if (key == "gravity") {
            b.gravity = Number(value, at, 0.0f, 1000.0f);
        } else if (key == "mouseSensitivity") {
            b.mouseSensitivity = Number(value, at, 0.0f, 100.0f);
        } else if (key == "autoAccelerate") {
            if (!value.is_boolean()) Fail(at, "expected true or false");
            b.autoAccelerate = value.get<bool>();
        } else {
            Fail(at, "unknown key");
        }
    }
    return b;
}

}  // namespace

// These names bypass KeyName and the pad lookups, so they must be written exactly as
// input_names.cpp spells them, letter case included.
InputBindings InputBindings::Defaults() {
    InputBindings b;
    b.keys["Horizontal"] = {{"Left", "A"}, {"Right", "D"}};
    b.keys["Vertical"] = {{"Down", "S"}, {"Up", "W"}};
    Gamepad steer;
    steer.stick = "leftx";
    steer.negativeButtons = {"dpleft"};
    steer.positiveButtons = {"dpright"};
    b.gamepad["Horizontal"] = steer;
    // No stick is set here: the left stick steers, and driving is left to buttons and triggers.
    Gamepad drive;
    drive.negativeButtons = {"dpdown", "b"};
    drive.positiveButtons = {"dpup", "a"};
    drive.negativeTriggers = {"lefttrigger"};
    drive.positiveTriggers = {"righttrigger"};
    b.gamepad["Vertical"] = drive;
    // The negative side is empty, so no key can pull this axis below zero.
    b.keys["Horn"] = {{}, {"H"}};
    Gamepad horn;
    horn.positiveButtons = {"y"};
    b.gamepad["Horn"] = horn;
    return b;
}

namespace {

// Builds a line such as "input.json: /deadZone: expected a number; using the default input
// bindings". On success `error` is left alone, which is why Load and FromJson clear it first.
// Nothing of a half-read document survives a failure.
InputBindings ParseOrDefaults(const Json& json, const std::string& source, std::string& error) {
    try {
        return Parse(json);
    } catch (const BadFile& bad) {
        error = source + ": " + (bad.where.empty() ? "/" : bad.where) + ": " + bad.what +
                "; using the default input bindings";
        return InputBindings::Defaults();
    }
}

}  // namespace

InputBindings InputBindings::Load(const std::filesystem::path& file, std::string& error) {
    error.clear();
    std::error_code missing;
    // With an error code, `exists` does not throw and answers false when the status cannot be
    // read, so such a file counts as missing and gives the defaults without an error.
    if (!std::filesystem::exists(file, missing)) return Defaults();
    Json json;
    if (auto failed = ReadJsonFile(file, json)) {
        error = failed->ToString() + "; using the default input bindings";
        return Defaults();
    }
    return ParseOrDefaults(json, file.string(), error);
}

InputBindings InputBindings::FromJson(const nlohmann::json& json, const std::string& source,
                                      std::string& error) {
    error.clear();
    return ParseOrDefaults(json, source, error);
}

// Matches the exact stored spelling. A button without an entry, such as "start", is shown under
// its own name.
std::string InputBindings::PadButtonLabel(std::string_view button) {
    static constexpr std::pair<std::string_view, std::string_view> kWords[] = {
        {"a", "A"},
        {"b", "B"},
        {"x", "X"},
        {"y", "Y"},
        {"dpup", "d-pad up"},
        {"dpdown", "d-pad down"},
        {"dpleft", "d-pad left"},
        {"dpright", "d-pad right"},
        {"leftshoulder", "left bumper"},
        {"rightshoulder", "right bumper"},
    };
    for (const auto& [name, words] : kWords)
        if (name == button) return std::string(words);
    return std::string(button);
}

// Both axes of a stick share one label, so the text does not tell sideways from up and down.
std::string InputBindings::PadAxisLabel(std::string_view axis) {
    if (axis == "leftx" || axis == "lefty") return "left stick";
    if (axis == "rightx" || axis == "righty") return "right stick";
    if (axis == "lefttrigger") return "left trigger";
    if (axis == "righttrigger") return "right trigger";
    return std::string(axis);
}

}  // namespace engine
