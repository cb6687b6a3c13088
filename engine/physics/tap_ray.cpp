/*
 * Turns a pointer position into a world-space ray, then casts it to find and notify the tapped
 * object. A missing physics service, camera or ray ends the tap with null before anything is cast.
 */
#include "engine/physics/tap_ray.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/camera_view.h"

namespace engine {

namespace {

// Taps reach this far into the scene.
constexpr float kTapReach = 1000.0f;

}  // namespace

std::optional<Ray> ScreenRay(const Camera& camera, glm::vec2 pointer, glm::vec2 screenSize) {
    if (screenSize.x <= 0 || screenSize.y <= 0) return std::nullopt;
    // The same viewport as the picture's, bars and canvas placement included.
    CameraView view;
    if (!MakeCameraView(camera, glm::ivec2(glm::round(screenSize)), view)) return std::nullopt;
    const glm::vec4 vp(view.viewport);
    // Viewports count from the bottom-left of the screen, pointers from the top-left.
    const float u = (pointer.x - vp.x) / vp.z;
    // With a viewport filling a screen 600 high, a pointer at y = 150 gives v = (600 - 150) / 600
    // = 0.75, in the upper half.
    const float v = (screenSize.y - pointer.y - vp.y) / vp.w;
    if (u < 0 || u > 1 || v < 0 || v > 1) return std::nullopt;
    const float aspect = vp.z / vp.w;
    const float halfHeight = std::tan(glm::radians(camera.FieldOfView()) * 0.5f);
    const GameObject& eye = camera.Owner();
    // `halfHeight` is the view's half height one unit ahead of the eye. At a 90 degree field of
    // view it is 1, so v = 0.75 tilts the ray up by 0.5 per unit forward.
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
