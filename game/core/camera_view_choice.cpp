/*
 * Applies the stored camera choice once, when the component is created, by using it as an index
 * into the authored `Views`. A choice changed later does not reach the camera through this class.
 */
#include "game/core/camera_view_choice.h"

#include "engine/core/world.h"
#include "engine/physics/vehicle_follow_camera.h"
#include "game/core/prefs.h"
#include "game/core/settings_keys.h"

namespace game {

void CameraViewChoice::Describe(engine::ClassInfo<CameraViewChoice>& c) {
    c.Field("Views", &CameraViewChoice::Views);
}

void CameraViewChoice::OnCreate() {
    // The search covers this component's own object, so both components must sit on the same one.
    auto* camera = Owner().GetComponent<engine::VehicleFollowCamera>();
    if (!camera) return;
    // A key never written reads 0, so a new player gets the first entry of `Views`.
    const int32_t choice = Prefs(GetWorld()).Get(keys::kCameraView);
    // The sign is tested before the cast, because a negative number turns into a huge unsigned
    // one. With three views, 2 is used and 3 returns here; an empty list returns for any choice.
    if (choice < 0 || static_cast<size_t>(choice) >= Views.size()) return;
    const glm::vec2 view = Views[static_cast<size_t>(choice)];
    camera->SetView(view.x, view.y);
}

}  // namespace game
