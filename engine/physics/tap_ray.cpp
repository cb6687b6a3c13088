#include "engine/physics/tap_ray.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"

namespace engine {

namespace {

// Taps reach this far into the scene.
constexpr float kTapReach = 1000.0f;

}  // namespace

std::optional<Ray> ScreenRay(const Camera& camera, glm::vec2 pointer, glm::vec2 screenSize) {
    if (screenSize.x <= 0 || screenSize.y <= 0) return std::nullopt;
    const glm::vec4 view = camera.Viewport();
    if (view.z <= 0 || view.w <= 0) return std::nullopt;
    // Viewports count from the bottom-left of the screen, pointers from the top-left.
    const float u = (pointer.x / screenSize.x - view.x) / view.z;
    const float v = ((1.0f - pointer.y / screenSize.y) - view.y) / view.w;
    if (u < 0 || u > 1 || v < 0 || v > 1) return std::nullopt;
    const float aspect = (view.z * screenSize.x) / (view.w * screenSize.y);
    const float halfHeight = std::tan(glm::radians(camera.FieldOfView()) * 0.5f);
    const GameObject& eye = camera.Owner();
    const glm::vec3 direction = eye.Forward() + eye.Right() * ((u * 2 - 1) * halfHeight * aspect) +
                                eye.Up() * ((v * 2 - 1) * halfHeight);
    return Ray{eye.Position(), glm::normalize(direction)};
}

GameObject* TapAt(World& world, glm::vec2 pointer, glm::vec2 screenSize) {
    PhysicsWorld* physics = world.Service<PhysicsWorld>();
    const Camera* camera = MainCamera(world);
    if (!physics || !camera) return nullptr;
    const std::optional<Ray> ray = ScreenRay(*camera, pointer, screenSize);
    if (!ray) return nullptr;
    GameObject* tapped = physics->Raycast(ray->origin, ray->direction, kTapReach);
    if (tapped) world.NotifyTap(*tapped);
    return tapped;
}

}  // namespace engine
