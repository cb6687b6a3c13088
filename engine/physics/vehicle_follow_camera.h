#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/class_info.h"
#include "engine/core/ref.h"

namespace engine {

// The vehicle package's main follow camera (on the object named "VdynMainCamera"): after each
// frame's updates it trails behind and above its target, swinging round with the target's
// heading. Without a set target it follows the first active object tagged "Player", so it keeps
// to whichever vehicle the level kept.
class VehicleFollowCamera : public Component {
public:
    static void Describe(ClassInfo<VehicleFollowCamera>& c);

    void SetTarget(GameObject* target);
    GameObject* Followed() const;
    // Steps to the next placement of `views`, and after the last back to the authored one.
    void NextView();
    // How far behind and how high above the vehicle the camera keeps.
    void SetView(float distance, float height) {
        distance_ = distance;
        height_ = height;
    }
    float Distance() const { return distance_; }

    void OnAfterFrame() override;

private:
    ObjectRef target_;
    float distance_ = 6.0f;
    float height_ = 2.5f;
    float lookHeight_ = 1.0f;
    float heightDamping_ = 2.0f;
    float rotationDamping_ = 3.0f;
    // Further placements as [distance, height, lookHeight], for a view-switch button.
    std::vector<glm::vec3> views_;
    glm::vec3 authoredView_{0.0f};
    size_t view_ = 0;  // 0: the authored placement, i: views_[i - 1]
    bool placed_ = false;
};

}  // namespace engine
