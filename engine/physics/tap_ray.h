#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>

namespace engine {

class Camera;
class GameObject;
class World;

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

// The ray from a camera through a pointer position (pixels from the top-left of a screen of
// `screenSize` pixels); none when the pointer is outside the camera's viewport.
std::optional<Ray> ScreenRay(const Camera& camera, glm::vec2 pointer, glm::vec2 screenSize);

// Taps what lies under the pointer, seen from the main camera (`MainCamera`): the object of the
// collider hit hears of the tap. Returns it, or null.
GameObject* TapAt(World& world, glm::vec2 pointer, glm::vec2 screenSize);

}  // namespace engine
