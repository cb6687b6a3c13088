#pragma once

#include <map>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

namespace engine {

// The player's inputs as components read them: named axes ("Horizontal", "Vertical",
// "Mouse X", "Mouse Y", "Mouse ScrollWheel") and the primary pointer. The platform backend or a
// scenario writes them; components only read.
class Input {
public:
    // An axis nobody has set reads 0.
    float Axis(std::string_view name) const;
    void SetAxis(std::string name, float value);

    bool PointerDown() const { return pointerDown_; }
    glm::vec2 PointerPosition() const { return pointer_; }
    void SetPointer(glm::vec2 position, bool down) {
        pointer_ = position;
        pointerDown_ = down;
    }

private:
    std::map<std::string, float, std::less<>> axes_;
    glm::vec2 pointer_{0.0f};
    bool pointerDown_ = false;
};

}  // namespace engine
