#include "engine/input/input_bindings.h"

#include <SDL_gamecontroller.h>
#include <SDL_keyboard.h>

#include <nlohmann/json.hpp>

#include "engine/assets/json_file.h"

namespace engine {

namespace {

using Json = nlohmann::json;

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

std::vector<int32_t> KeyCodes(const Json& json, const std::string& where) {
    std::vector<int32_t> codes;
    const std::vector<std::string> names = Names(json, where);
    for (size_t i = 0; i < names.size(); ++i) {
        const SDL_Keycode code = SDL_GetKeyFromName(names[i].c_str());
        if (code == SDLK_UNKNOWN)
            Fail(where + "/" + std::to_string(i), "unknown key name \"" + names[i] + "\"");
        codes.push_back(code);
    }
    return codes;
}

// A direction of a gamepad axis binding: buttons and triggers by their SDL names.
void PadInputs(const Json& json, const std::string& where, std::vector<int>& buttons,
               std::vector<int>& triggers) {
    const std::vector<std::string> names = Names(json, where);
    for (size_t i = 0; i < names.size(); ++i) {
        const SDL_GameControllerButton button =
            SDL_GameControllerGetButtonFromString(names[i].c_str());
        const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(names[i].c_str());
        if (button != SDL_CONTROLLER_BUTTON_INVALID)
            buttons.push_back(button);
        else if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ||
                 axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
            triggers.push_back(axis);
        else
            Fail(where + "/" + std::to_string(i),
                 "unknown gamepad button or trigger \"" + names[i] + "\"");
    }
}

InputBindings::Gamepad PadBinding(const Json& json, const std::string& where) {
    InputBindings::Gamepad pad;
    for (const auto& [key, value] : Object(json, where).items()) {
        const std::string at = where + "/" + key;
        if (key == "stick") {
            const std::string name = value.is_string() ? value.get<std::string>() : "";
            pad.stick = SDL_GameControllerGetAxisFromString(name.c_str());
            if (pad.stick == SDL_CONTROLLER_AXIS_INVALID ||
                pad.stick >= SDL_CONTROLLER_AXIS_TRIGGERLEFT)
                Fail(at, "expected a stick axis (leftx, lefty, rightx, righty)");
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

InputBindings Parse(const Json& json) {
    InputBindings b = InputBindings::Defaults();
    for (const auto& [key, value] : Object(json, "").items()) {
        const std::string at = "/" + key;
        if (key == "keys") {
            b.keys.clear();
            for (const auto& [axis, keys] : Object(value, at).items()) {
                const std::string axisAt = at + "/" + axis;
                InputBindings::Keys bound;
                for (const auto& [direction, names] : Object(keys, axisAt).items()) {
                    if (direction == "negative")
                        bound.negative = KeyCodes(names, axisAt + "/negative");
                    else if (direction == "positive")
                        bound.positive = KeyCodes(names, axisAt + "/positive");
                    else
                        Fail(axisAt + "/" + direction, "unknown key");
                }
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

InputBindings InputBindings::Defaults() {
    InputBindings b;
    b.keys["Horizontal"] = {{SDLK_LEFT, SDLK_a}, {SDLK_RIGHT, SDLK_d}};
    b.keys["Vertical"] = {{SDLK_DOWN, SDLK_s}, {SDLK_UP, SDLK_w}};
    Gamepad steer;
    steer.stick = SDL_CONTROLLER_AXIS_LEFTX;
    steer.negativeButtons = {SDL_CONTROLLER_BUTTON_DPAD_LEFT};
    steer.positiveButtons = {SDL_CONTROLLER_BUTTON_DPAD_RIGHT};
    b.gamepad["Horizontal"] = steer;
    Gamepad drive;
    drive.negativeButtons = {SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_B};
    drive.positiveButtons = {SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_A};
    drive.negativeTriggers = {SDL_CONTROLLER_AXIS_TRIGGERLEFT};
    drive.positiveTriggers = {SDL_CONTROLLER_AXIS_TRIGGERRIGHT};
    b.gamepad["Vertical"] = drive;
    return b;
}

namespace {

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

std::string InputBindings::KeyLabel(int32_t key) {
    const char* name = SDL_GetKeyName(key);
    return name && *name ? name : "key " + std::to_string(key);
}

std::string InputBindings::PadButtonLabel(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return "A";
        case SDL_CONTROLLER_BUTTON_B: return "B";
        case SDL_CONTROLLER_BUTTON_X: return "X";
        case SDL_CONTROLLER_BUTTON_Y: return "Y";
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return "d-pad up";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "d-pad down";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "d-pad left";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "d-pad right";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "left bumper";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "right bumper";
        default: break;
    }
    const char* name =
        SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button));
    return name ? name : "button " + std::to_string(button);
}

std::string InputBindings::PadAxisLabel(int axis) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
        case SDL_CONTROLLER_AXIS_LEFTY: return "left stick";
        case SDL_CONTROLLER_AXIS_RIGHTX:
        case SDL_CONTROLLER_AXIS_RIGHTY: return "right stick";
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return "left trigger";
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return "right trigger";
        default: return "axis " + std::to_string(axis);
    }
}

}  // namespace engine
