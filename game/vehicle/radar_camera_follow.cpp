/*
 * Rebuilds the camera's pose from the target: heading and height are eased from their present
 * values, while the horizontal position follows the target without delay. With no target the
 * camera stays where it is.
 */
#include "game/vehicle/radar_camera_follow.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/vehicle/angles.h"

namespace game {

void RadarCameraFollow::Describe(engine::ClassInfo<RadarCameraFollow>& c) {
    c.Field("target", &RadarCameraFollow::target)
        .Field("distance", &RadarCameraFollow::distance)
        .Field("height", &RadarCameraFollow::height)
        .Field("rotationDamping", &RadarCameraFollow::rotationDamping)
        .Field("heightDamping", &RadarCameraFollow::heightDamping);
}

void RadarCameraFollow::OnAfterFrame() {
    if (!target) return;
    const float dt = Time().DeltaTime();
    const glm::vec3 at = Owner().Position();
    const float heading =
        LerpAngle(Owner().EulerAngles().y, target->EulerAngles().y, rotationDamping * dt);
    const float wantedHeight = target->Position().y + height;
    // At a heightDamping of 2, a frame of 0.02 seconds closes 4 percent of the gap; at the default
    // 0 the height does not change.
    const float shownHeight = at.y + (wantedHeight - at.y) * Clamp01(heightDamping * dt);
    const glm::quat orientation = engine::QuatFromEuler({90.0f, heading, 0.0f});
    // The view points straight down, so this step back is vertical, and the eased height then
    // replaces it.
    glm::vec3 position = target->Position() - orientation * glm::vec3(0.0f, 0.0f, 1.0f) * distance;
    position.y = shownHeight;
    Owner().SetPosition(position);
    Owner().SetRotation(orientation);
}

}  // namespace game
