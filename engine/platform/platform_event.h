#pragma once

#include <glm/vec2.hpp>

namespace engine {

// The keys the app itself answers to; everything else reaches input handling as raw events.
enum class PlatformKey { Other, Escape, ToggleFullscreen, Screenshot };

// What the window tells the frame loop, free of any backend's types. Pointer positions are in
// window pixels from the top-left corner.
struct PlatformEvent {
    enum class Type {
        Quit,
        Resized,
        FocusLost,
        FocusGained,
        PointerDown,
        PointerUp,
        PointerMoved,
        KeyDown
    };
    Type type = Type::Quit;
    glm::vec2 pointer{0.0f};
    PlatformKey key = PlatformKey::Other;
};

}  // namespace engine
