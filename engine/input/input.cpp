#include "engine/input/input.h"

#include <SDL_events.h>
#include <SDL_gamecontroller.h>
#include <SDL_touch.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

constexpr float kStickRange = 32767.0f;

bool IsDrivingAxis(std::string_view name) {
    return name == "Horizontal" || name == "Vertical";
}

// Moves `value` toward `target` at `rate` per second; a key pressed against the motion snaps
// through zero at once, as a player expects when reversing the steering.
float Approach(float value, float target, float rise, float fall, float seconds) {
    if (target != 0.0f && value * target < 0.0f) value = 0.0f;
    const float rate = target == 0.0f ? fall : rise;
    const float step = rate * seconds;
    if (std::abs(target - value) <= step) return target;
    return value + (target > value ? step : -step);
}

}  // namespace

Input::Input() : bindings_(InputBindings::Defaults()) {}

Input::~Input() {
    for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
}

float Input::Axis(std::string_view name) const {
    auto held = held_.find(name);
    if (held != held_.end()) return held->second;
    float value = DeviceAxis(name);
    for (const auto& [source, hold] : touchHolds_)
        if (hold.first == name) value += hold.second;
    if (name == "Vertical" && bindings_.autoAccelerate && value >= 0.0f) value = 1.0f;
    return IsDrivingAxis(name) ? std::clamp(value, -1.0f, 1.0f) : value;
}

void Input::SetAxis(std::string name, float value) {
    held_[std::move(name)] = value;
}

void Input::ReleaseAxis(std::string_view name) {
    auto it = held_.find(name);
    if (it != held_.end()) held_.erase(it);
}

void Input::SetPointer(glm::vec2 position, bool down) {
    if (down && !pointerDown_) taps_.push_back(position);
    pointer_ = position;
    pointerDown_ = down;
}

float Input::DeviceAxis(std::string_view name) const {
    float value = 0.0f;
    if (auto it = keyAxes_.find(name); it != keyAxes_.end()) value += it->second;
    if (auto it = frameAxes_.find(name); it != frameAxes_.end()) value += it->second;
    if (auto it = bindings_.gamepad.find(name); it != bindings_.gamepad.end())
        value += PadAxis(it->second);
    return value;
}

float Input::PadAxis(const InputBindings::Gamepad& pad) const {
    float value = 0.0f;
    if (pad.stick >= 0) {
        auto it = padAxes_.find(pad.stick);
        float stick = it == padAxes_.end() ? 0.0f : it->second;
        const float dead = bindings_.deadZone;
        stick = std::abs(stick) <= dead
                    ? 0.0f
                    : std::copysign((std::abs(stick) - dead) / (1.0f - dead), stick);
        value += pad.invert ? -stick : stick;
    }
    auto trigger = [&](int axis) {
        auto it = padAxes_.find(axis);
        return it == padAxes_.end() ? 0.0f : std::clamp(it->second, 0.0f, 1.0f);
    };
    for (int axis : pad.positiveTriggers) value += trigger(axis);
    for (int axis : pad.negativeTriggers) value -= trigger(axis);
    for (int button : pad.positiveButtons) value += padButtons_.count(button) ? 1.0f : 0.0f;
    for (int button : pad.negativeButtons) value -= padButtons_.count(button) ? 1.0f : 0.0f;
    return value;
}

void Input::Update(float seconds) {
    for (const auto& [axis, keys] : bindings_.keys) {
        float target = 0.0f;
        for (int32_t key : keys.positive) target += keysDown_.count(key) ? 1.0f : 0.0f;
        for (int32_t key : keys.negative) target -= keysDown_.count(key) ? 1.0f : 0.0f;
        target = std::clamp(target, -1.0f, 1.0f);
        float& value = keyAxes_[axis];
        value = Approach(value, target, bindings_.sensitivity, bindings_.gravity, seconds);
    }
    frameAxes_["Mouse X"] = mouseMotion_.x * bindings_.mouseSensitivity;
    frameAxes_["Mouse Y"] = -mouseMotion_.y * bindings_.mouseSensitivity;
    frameAxes_["Mouse ScrollWheel"] = scroll_ * 0.1f;
    mouseMotion_ = glm::vec2(0.0f);
    scroll_ = 0.0f;
}

void Input::HoldTouchAxis(const void* source, std::string axis, float value) {
    touchHolds_[source] = {std::move(axis), value};
}

void Input::ReleaseTouchAxis(const void* source) {
    touchHolds_.erase(source);
}

void Input::Press(glm::vec2 position) {
    pointer_ = position;
    if (!pointerDown_) taps_.push_back(position);
    pointerDown_ = true;
}

std::string Input::TakeKeyPressed() {
    return std::exchange(lastKeyPressed_, std::string());
}

std::vector<glm::vec2> Input::TakeTaps() {
    std::vector<glm::vec2> taps;
    taps.swap(taps_);
    if (pointerOverUi_) taps.clear();
    return taps;
}

void Input::ClearDevices() {
    padAxes_.clear();
    padButtons_.clear();
}

void Input::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
            if (!event.key.repeat) {
                keysDown_.insert(event.key.keysym.sym);
                lastKeyPressed_ = SDL_GetKeyName(event.key.keysym.sym);
            }
            break;
        case SDL_KEYUP:
            keysDown_.erase(event.key.keysym.sym);
            break;
        // A touch also arrives as a synthetic mouse event; the finger events already count it.
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            mouseMotion_ += glm::vec2(static_cast<float>(event.motion.xrel),
                                      static_cast<float>(event.motion.yrel));
            pointer_ = {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)};
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                break;
            Press({static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                break;
            pointer_ = {static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
            pointerDown_ = false;
            break;
        case SDL_MOUSEWHEEL:
            scroll_ += static_cast<float>(
                event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y);
            break;
        case SDL_FINGERDOWN:
            if (fingerDown_) break;
            fingerDown_ = true;
            primaryFinger_ = event.tfinger.fingerId;
            Press({event.tfinger.x * screen_.x, event.tfinger.y * screen_.y});
            break;
        case SDL_FINGERMOTION:
            if (!fingerDown_ || event.tfinger.fingerId != primaryFinger_) break;
            pointer_ = {event.tfinger.x * screen_.x, event.tfinger.y * screen_.y};
            mouseMotion_ += glm::vec2(event.tfinger.dx * screen_.x, event.tfinger.dy * screen_.y);
            break;
        case SDL_FINGERUP:
            if (!fingerDown_ || event.tfinger.fingerId != primaryFinger_) break;
            fingerDown_ = false;
            pointer_ = {event.tfinger.x * screen_.x, event.tfinger.y * screen_.y};
            pointerDown_ = false;
            break;
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which)) {
                const SDL_JoystickID id =
                    SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
                if (controllers_.count(id))
                    SDL_GameControllerClose(controller);
                else
                    controllers_[id] = controller;
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = controllers_.find(event.cdevice.which); it != controllers_.end()) {
                SDL_GameControllerClose(it->second);
                controllers_.erase(it);
            }
            ClearDevices();
            break;
        case SDL_CONTROLLERAXISMOTION:
            padAxes_[event.caxis.axis] =
                std::clamp(static_cast<float>(event.caxis.value) / kStickRange, -1.0f, 1.0f);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            padButtons_.insert(event.cbutton.button);
            break;
        case SDL_CONTROLLERBUTTONUP:
            padButtons_.erase(event.cbutton.button);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                screen_ = {static_cast<float>(event.window.data1),
                           static_cast<float>(event.window.data2)};
            break;
        default:
            break;
    }
}

}  // namespace engine
