/*
 * Gathers window events into input state and answers questions about named axes, taps and the last
 * key. HandleEvent records what is held and adds up mouse motion and scrolling; Update then eases
 * the key axes and turns the sums into this frame's mouse axes, so events should be fed in before
 * Update to count in that frame. Axis combines keys, mouse, gamepad and touch holds on demand,
 * unless SetAxis has fixed the value. Taps and the last key wait until someone takes them, and
 * taking empties them.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

// Only these two axes are limited to -1..1. Mouse axes are amounts of motion, and clamping them
// would cut fast movements short.
bool IsDrivingAxis(std::string_view name) {
    return name == "Horizontal" || name == "Vertical";
}

// Moves `value` toward `target` at `rate` per second; a key pressed against the motion snaps
// through zero at once, as a player expects when reversing the steering.
float Approach(float value, float target, float rise, float fall, float seconds) {
    if (target != 0.0f && value * target < 0.0f) value = 0.0f;
    const float rate = target == 0.0f ? fall : rise;
    const float step = rate * seconds;
    // Landing exactly on the target when it is within one step keeps the value from swinging
    // around it. From 0.5 toward -1 with rise 3 over 0.1 s, the value snaps to 0, steps by 0.3 and
    // ends at -0.3.
    if (std::abs(target - value) <= step) return target;
    return value + (target > value ? step : -step);
}

}  // namespace

Input::Input() : bindings_(InputBindings::Defaults()) {}

// A value from SetAxis wins outright and skips the clamp and automatic acceleration. Otherwise
// sources add up: a key at 1 and a touch hold of 0.5 make 1.5, clamped to 1 on a driving axis.
float Input::Axis(std::string_view name) const {
    auto held = held_.find(name);
    if (held != held_.end()) return held->second;
    float value = DeviceAxis(name);
    for (const auto& [source, hold] : touchHolds_)
        if (hold.first == name) value += hold.second;
    // Automatic acceleration replaces only zero or forward input, so braking and reversing, which
    // are negative, still get through.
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
    // A tap is the change from up to down, so the old state must be read before it is overwritten
    // below. Repeated calls with `down` true add no further taps.
    if (down && !pointerDown_) taps_.push_back(position);
    pointer_ = position;
    pointerDown_ = down;
}

float Input::DeviceAxis(std::string_view name) const {
    float value = 0.0f;
    if (auto it = keyAxes_.find(name); it != keyAxes_.end()) value += it->second;
    value += MouseAxis(name);
    if (auto it = bindings_.gamepad.find(name); it != bindings_.gamepad.end())
        value += PadAxis(it->second);
    return value;
}

float Input::MouseAxis(std::string_view name) const {
    if (name == "Mouse X") return mouseAxes_.x;
    if (name == "Mouse Y") return mouseAxes_.y;
    if (name == "Mouse ScrollWheel") return mouseAxes_.z;
    return 0.0f;
}

float Input::PadAxis(const InputBindings::Gamepad& pad) const {
    float value = 0.0f;
    if (!pad.stick.empty()) {
        auto it = padAxes_.find(pad.stick);
        float stick = it == padAxes_.end() ? 0.0f : it->second;
        const float dead = bindings_.deadZone;
        // Rescales what lies beyond the dead zone so the axis starts from 0 at its edge and still
        // reaches 1. With a dead zone of 0.2, a stick at 0.6 gives (0.6 - 0.2) / 0.8 = 0.5.
        stick = std::abs(stick) <= dead
                    ? 0.0f
                    : std::copysign((std::abs(stick) - dead) / (1.0f - dead), stick);
        value += pad.invert ? -stick : stick;
    }
    // A trigger that has not reported yet counts as 0, and a negative reading is raised to 0 so it
    // cannot push the axis the other way.
    auto trigger = [&](const std::string& axis) {
        auto it = padAxes_.find(axis);
        return it == padAxes_.end() ? 0.0f : std::clamp(it->second, 0.0f, 1.0f);
    };
    for (const std::string& axis : pad.positiveTriggers) value += trigger(axis);
    for (const std::string& axis : pad.negativeTriggers) value -= trigger(axis);
    for (const std::string& button : pad.positiveButtons) value += padButtons_.contains(button) ? 1.0f : 0.0f;
    for (const std::string& button : pad.negativeButtons) value -= padButtons_.contains(button) ? 1.0f : 0.0f;
    return value;
}

void Input::Update(float seconds) {
    for (const auto& [axis, keys] : bindings_.keys) {
        float target = 0.0f;
        for (const std::string& key : keys.positive) target += keysDown_.contains(key) ? 1.0f : 0.0f;
        for (const std::string& key : keys.negative) target -= keysDown_.contains(key) ? 1.0f : 0.0f;
        // Two keys bound to the same direction count as one, and opposite keys cancel to a target
        // of 0, which eases back at the `gravity` rate.
        target = std::clamp(target, -1.0f, 1.0f);
        float& value = keyAxes_[axis];
        value = Approach(value, target, bindings_.sensitivity, bindings_.gravity, seconds);
    }
    // Motion is a sum since the last Update, so it is not scaled by `seconds`. Vertical motion
    // changes sign, and three notches of scrolling give 0.3. The sums are then zeroed, or the same
    // movement would count again next frame.
    mouseAxes_ = {mouseMotion_.x * bindings_.mouseSensitivity,
                  -mouseMotion_.y * bindings_.mouseSensitivity, scroll_ * 0.1f};
    mouseMotion_ = glm::vec2(0.0f);
    scroll_ = 0.0f;
}

// Each source holds one axis at a time: a second call replaces its earlier hold, while holds from
// different sources add up in Axis. The pointer serves only as a key and is not read through.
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

// Only the latest key is remembered, so of two presses between calls the first is lost. An empty
// string means no key has gone down since the last call.
std::string Input::TakeKeyPressed() {
    return std::exchange(lastKeyPressed_, std::string());
}

std::vector<glm::vec2> Input::TakeTaps() {
    std::vector<glm::vec2> taps;
    taps.swap(taps_);
    // Judged when the taps are taken, not when they happened: if the pointer is over the interface
    // now, the whole batch is dropped.
    if (pointerOverUi_) taps.clear();
    return taps;
}

// Axes and buttons are kept by name alone, without saying which gamepad they came from, so
// removing one clears them all. Otherwise a stick pushed at that moment would stay pushed.
void Input::ClearDevices() {
    padAxes_.clear();
    padButtons_.clear();
}

void Input::HandleEvent(const PlatformEvent& event) {
    using Type = PlatformEvent::Type;
    switch (event.type) {
        case Type::KeyDown:
            keysDown_.insert(event.name);
            lastKeyPressed_ = event.name;
            break;
        case Type::KeyUp:
            if (auto it = keysDown_.find(event.name); it != keysDown_.end()) keysDown_.erase(it);
            break;
        // A touch also arrives as a made-up mouse event; the finger events already count it.
        case Type::PointerMoved:
            if (event.fromTouch) break;
            mouseMotion_ += event.motion;
            pointer_ = event.pointer;
            break;
        case Type::PointerDown:
            if (!event.fromTouch) Press(event.pointer);
            break;
        case Type::PointerUp:
            if (event.fromTouch) break;
            pointer_ = event.pointer;
            pointerDown_ = false;
            break;
        case Type::Wheel:
            scroll_ += event.motion.y;
            break;
        case Type::FingerDown:
            // The first finger down acts as the pointer until it lifts. Others are ignored
            // meanwhile, and one still down afterwards does not take over; that needs a new
            // FingerDown.
            if (fingerDown_) break;
            fingerDown_ = true;
            primaryFinger_ = event.finger;
            Press(event.pointer * screen_);
            break;
        case Type::FingerMoved:
            if (!fingerDown_ || event.finger != primaryFinger_) break;
            pointer_ = event.pointer * screen_;
            mouseMotion_ += event.motion * screen_;
            break;
        case Type::FingerUp:
            if (!fingerDown_ || event.finger != primaryFinger_) break;
            fingerDown_ = false;
            pointer_ = event.pointer * screen_;
            pointerDown_ = false;
            break;
        case Type::PadRemoved:
            ClearDevices();
            break;
        case Type::PadAxis:
            padAxes_[event.name] = std::clamp(event.value, -1.0f, 1.0f);
            break;
        case Type::PadButtonDown:
            padButtons_.insert(event.name);
            break;
        case Type::PadButtonUp:
            if (auto it = padButtons_.find(event.name); it != padButtons_.end()) padButtons_.erase(it);
            break;
        case Type::Resized:
            // Finger events are scaled by this size, so it has to be up to date before they
            // arrive.
            screen_ = glm::vec2(event.size);
            break;
        default:
            break;
    }
}

}  // namespace engine
