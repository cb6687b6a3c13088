#pragma once

#include <cstdint>
#include <glm/vec3.hpp>

#include "engine/core/class_info.h"
#include "engine/physics/collider.h"

namespace engine {

// A capsule in its object's local space: `height` end to end along `direction` (0 X, 1 Y,
// 2 Z), rounded with `radius`. Suits walking characters and poles.
class CapsuleCollider : public Collider {
public:
    static void Describe(ClassInfo<CapsuleCollider>& c);

    ColliderShape Shape() const override;
    const glm::vec3& Center() const override { return center_; }
    bool IsTrigger() const override { return isTrigger_; }
    bool DetectsScenery() const override { return detectsScenery_; }
    void SetDetectsScenery(bool detects) {
        detectsScenery_ = detects;
        ShapeChanged();
    }
    float Radius() const { return radius_; }
    float Height() const { return height_; }
    int32_t Direction() const { return direction_; }

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int32_t direction_ = 1;
    glm::vec3 center_{0.0f};
    bool isTrigger_ = false;
    bool detectsScenery_ = true;
};

}  // namespace engine
