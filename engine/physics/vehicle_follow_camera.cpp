/*
 * Each frame eases the camera's own yaw and height toward those of the followed object, rebuilds
 * the position from the result and aims at the target. The camera's transform is itself the state
 * being eased, so moving it elsewhere changes where the next frame starts. Switching views only
 * rewrites the three offsets, which the next frame picks up.
 */
#include "engine/physics/vehicle_follow_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"

namespace engine {

namespace {

float LerpAngle(float from, float to, float t) {
    // The remainder picks the shorter way round: from 350 to 10 the difference of -340 becomes 20.
    const float delta = std::remainder(to - from, 360.0f);
    return from + delta * std::clamp(t, 0.0f, 1.0f);
}

}  // namespace

void VehicleFollowCamera::Describe(ClassInfo<VehicleFollowCamera>& c) {
    c.Field("target", &VehicleFollowCamera::target_)
        .Field("distance", &VehicleFollowCamera::distance_)
        .Field("height", &VehicleFollowCamera::height_)
        .Field("lookHeight", &VehicleFollowCamera::lookHeight_)
        .Field("heightDamping", &VehicleFollowCamera::heightDamping_)
        .Field("rotationDamping", &VehicleFollowCamera::rotationDamping_)
        .Field("views", &VehicleFollowCamera::views_)
        .Operation("SetTarget", &VehicleFollowCamera::SetTarget)
        .Operation("NextView", &VehicleFollowCamera::NextView);
}

void VehicleFollowCamera::SetTarget(GameObject* target) {
    target_ = target ? target->Ref() : ObjectRef();
}

void VehicleFollowCamera::NextView() {
    if (views_.empty()) return;
    // Saved only when leaving the authored placement, so a SetView made there survives a full
    // cycle, while one made in another view is lost at the next switch.
    if (view_ == 0) authoredView_ = {distance_, height_, lookHeight_};
    view_ = (view_ + 1) % (views_.size() + 1);
    const glm::vec3 view = view_ == 0 ? authoredView_ : views_[view_ - 1];
    distance_ = view.x;
    height_ = view.y;
    lookHeight_ = view.z;
}

GameObject* VehicleFollowCamera::Followed() const {
    GameObject* target = target_.Get();
    // An inactive target is passed over but not forgotten, so following resumes once it is active
    // again.
    if (target && target->ActiveInHierarchy()) return target;
    return GetWorld().FindWithTag("Player");
}

void VehicleFollowCamera::OnAfterFrame() {
    const GameObject* target = Followed();
    if (!target) return;
    GameObject& self = Owner();
    const float dt = Time().DeltaTime();
    const float wantedYaw = target->EulerAngles().y;
    const float wantedHeight = target->Position().y + height_;
    // The first frame places the camera at once; later frames ease toward the wanted pose.
    const float yaw =
        placed_ ? LerpAngle(self.EulerAngles().y, wantedYaw, rotationDamping_ * dt) : wantedYaw;
    // The clamp stops a long frame from overshooting: damping 2 over 0.6 seconds gives 1.2, held
    // to 1.
    const float y = placed_ ? self.Position().y + (wantedHeight - self.Position().y) *
                                                      std::clamp(heightDamping_ * dt, 0.0f, 1.0f)
                            : wantedHeight;
    placed_ = true;
    const glm::vec3 behind = QuatFromEuler({0.0f, yaw, 0.0f}) * glm::vec3(0, 0, -distance_);
    glm::vec3 position = target->Position() + behind;
    position.y = y;
    self.SetPosition(position);
    self.LookAt(target->Position() + glm::vec3(0, lookHeight_, 0));
}

}  // namespace engine
