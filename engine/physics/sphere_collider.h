#pragma once

#include <glm/vec3.hpp>

#include "engine/core/class_info.h"

namespace engine {

// A spherical collision volume in its object's local space. A trigger reports overlaps
// instead of pushing back.
class SphereCollider : public Component {
public:
    static void Describe(ClassInfo<SphereCollider>& c);

    float Radius() const { return radius_; }
    void SetRadius(float radius) { radius_ = radius; }
    const glm::vec3& Center() const { return center_; }
    void SetCenter(const glm::vec3& center) { center_ = center; }
    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger) { isTrigger_ = trigger; }

private:
    float radius_ = 0.5f;
    glm::vec3 center_{0.0f, 0.0f, 0.0f};
    bool isTrigger_ = false;
};

}  // namespace engine
