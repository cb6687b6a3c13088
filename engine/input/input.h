#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_bindings.h"
#include "engine/platform/platform_event.h"

namespace engine {

// The player's inputs as components read them: named axes ("Horizontal", "Vertical",
// "Mouse X", "Mouse Y", "Mouse ScrollWheel") and the primary pointer (the mouse, or the first
// finger on a touch screen). The frame loop feeds it the window's events and calls Update once
// a frame; on-screen controls hold touch axes; a scenario sets axes outright. Components only
// read.
class Input {
public:
    Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // An axis held by SetAxis reads that value; otherwise keys, gamepad and touch controls
    // together (steering and throttle within -1 and 1). An axis nobody moves reads 0.
    float Axis(std::string_view name) const;
    // Holds the axis at `value` from now on, over every device.
    void SetAxis(std::string name, float value);
    void ReleaseAxis(std::string_view name);

    bool PointerDown() const { return pointerDown_; }
    glm::vec2 PointerPosition() const { return pointer_; }
    void SetPointer(glm::vec2 position, bool down);
    // Set by the user-interface layer when it hit-tests the pointer.
    bool IsPointerOverUi() const { return pointerOverUi_; }
    void SetPointerOverUi(bool over) { pointerOverUi_ = over; }

    // Devices.
    void HandleEvent(const PlatformEvent& event);
    // Once a frame, before the game's frame: moves key axes toward their keys and turns the
    // mouse motion since the last update into this frame's mouse axes.
    void Update(float seconds);
    glm::vec2 ScreenSize() const { return screen_; }
    void SetScreenSize(glm::vec2 pixels) { screen_ = pixels; }

    // On-screen controls: each `source` (a button, the steering wheel) holds one axis at a value
    // until released; the holds on one axis add up.
    void HoldTouchAxis(const void* source, std::string axis, float value);
    void ReleaseTouchAxis(const void* source);
    // Touch play without a throttle control: "Vertical" reads 1 unless something pulls it back.
    bool AutoAccelerate() const { return bindings_.autoAccelerate; }
    void SetAutoAccelerate(bool on) { bindings_.autoAccelerate = on; }

    // The name (as the bindings file writes it) of the last key pressed since the last call, or
    // empty: for a settings screen that waits for the key to bind.
    std::string TakeKeyPressed();
    // Presses of the primary pointer since the last call that were not on a widget.
    std::vector<glm::vec2> TakeTaps();

    const InputBindings& Bindings() const { return bindings_; }
    void SetBindings(InputBindings bindings) { bindings_ = std::move(bindings); }

private:
    float DeviceAxis(std::string_view name) const;
    float MouseAxis(std::string_view name) const;
    float PadAxis(const InputBindings::Gamepad& pad) const;
    void Press(glm::vec2 position);
    void ClearDevices();

    InputBindings bindings_;
    std::map<std::string, float, std::less<>> held_;
    std::map<std::string, float, std::less<>> keyAxes_;    // smoothed toward the keys held
    glm::vec3 mouseAxes_{0.0f};  // this frame's "Mouse X", "Mouse Y" and "Mouse ScrollWheel"
    std::map<const void*, std::pair<std::string, float>> touchHolds_;
    std::set<std::string, std::less<>> keysDown_;
    std::map<std::string, float, std::less<>> padAxes_;
    std::set<std::string, std::less<>> padButtons_;
    glm::vec2 mouseMotion_{0.0f};
    float scroll_ = 0.0f;
    glm::vec2 pointer_{0.0f};
    bool pointerDown_ = false;
    bool pointerOverUi_ = false;
    int64_t primaryFinger_ = -1;
    bool fingerDown_ = false;
    std::vector<glm::vec2> taps_;
    std::string lastKeyPressed_;
    glm::vec2 screen_{1280.0f, 720.0f};
};

}  // namespace engine
