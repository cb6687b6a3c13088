#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>

namespace engine {

// The keys the app itself answers to.
enum class PlatformKey { Other, Escape, ToggleFullscreen, Screenshot };

inline PlatformKey AppKeyOf(std::string_view keyName) {
    if (keyName == "Escape") return PlatformKey::Escape;
    if (keyName == "F11") return PlatformKey::ToggleFullscreen;
    if (keyName == "F12") return PlatformKey::Screenshot;
    return PlatformKey::Other;
}

// What the window tells the frame loop, free of any backend's types. Positions are in window
// pixels from the top-left corner; fingers count in fractions of the window instead, as touch
// screens report them. Keys and gamepad controls go by the names of engine/input/input_names.h.
struct PlatformEvent {
    enum class Type {
        Quit,
        Resized,        // size
        FocusLost,
        FocusGained,
        PointerDown,    // the left mouse button: pointer, fromTouch
        PointerUp,      // pointer, fromTouch
        PointerMoved,   // pointer, motion in pixels, fromTouch
        Wheel,          // motion.y notches, away from the player positive
        KeyDown,        // name, key; held keys repeat no KeyDown
        KeyUp,          // name
        Text,           // name: the text typed
        FingerDown,     // finger, pointer
        FingerMoved,    // finger, pointer, motion
        FingerUp,       // finger, pointer
        PadAxis,        // name, value: sticks -1 to 1, triggers 0 to 1
        PadButtonDown,  // name
        PadButtonUp,    // name
        PadRemoved,     // a gamepad went away: whatever it held is let go
    };
    Type type = Type::Quit;
    glm::vec2 pointer{0.0f};
    glm::vec2 motion{0.0f};
    PlatformKey key = PlatformKey::Other;
    std::string name{};
    float value = 0.0f;
    int64_t finger = 0;
    // A pointer event the platform made up from a finger, which also arrives as finger events.
    bool fromTouch = false;
    glm::ivec2 size{0};
};

// An event as a recording holds it: what happened, and at which frame, counted from 0 at the
// first frame the recording plays in.
struct RecordedEvent {
    uint64_t frame = 0;
    PlatformEvent event;
};

}  // namespace engine
