/*
 * Exposes the camera's fields to scenes by name and picks the one camera that stands for the
 * player's view.
 */
#include "engine/render/camera.h"

#include "engine/core/world.h"

namespace engine {

void Camera::Describe(ClassInfo<Camera>& c) {
    c.Field("fieldOfView", &Camera::fieldOfView_)
        .Field("viewport", &Camera::viewport_)
        .Field("canvasViewport", &Camera::canvasViewport_)
        .Field("canvasAnchor", &Camera::canvasAnchor_)
        .Field("depth", &Camera::depth_)
        .Field("fog", &Camera::fog_)
        .Field("showsMapMarks", &Camera::showsMapMarks_)
        .Field("keepFrames", &Camera::keepFrames_)
        .Field("keepMetres", &Camera::keepMetres_);
}

const Camera* MainCamera(const World& world) {
    // Both searches below share this test, so a disabled camera counts as no camera at all.
    const auto drawing = [](const GameObject& object) -> const Camera* {
        const auto* camera = object.GetComponent<Camera>();
        return camera != nullptr && camera->IsEnabled() ? camera : nullptr;
    };
    if (const GameObject* tagged = world.FindWithTag("MainCamera"))
        if (const Camera* camera = drawing(*tagged)) return camera;
    // Also reached when the tagged object exists but has no enabled camera, so switching that one
    // off hands over to another.
    const GameObject* first = world.FindFirst(
        [&](GameObject& object) { return object.ActiveInHierarchy() && drawing(object) != nullptr; });
    return first != nullptr ? drawing(*first) : nullptr;
}

}  // namespace engine
