/*
 * Holds a sphere's size, place and contact flags. Each setter stores its value first and calls
 * ShapeChanged after, so whatever reads the getters from there on sees the new state.
 */
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/class_info.h"
#include "engine/physics/collider.h"

namespace engine {

// A spherical collision volume in its object's local space. A trigger reports overlaps
// instead of pushing back.
class SphereCollider : public Collider {
public:
    static void Describe(ClassInfo<SphereCollider>& c);

    ColliderShape Shape() const override;
    float Radius() const { return radius_; }
    void SetRadius(float radius) {
        radius_ = radius;
        ShapeChanged();
    }
    const glm::vec3& Center() const override { return center_; }
    void SetCenter(const glm::vec3& center) {
        center_ = center;
        ShapeChanged();
    }
    bool IsTrigger() const override { return isTrigger_; }
    bool DetectsScenery() const override { return detectsScenery_; }
    // Announced through ShapeChanged like the rest, although Shape() does not carry this flag.
    void SetDetectsScenery(bool detects) {
        detectsScenery_ = detects;
        ShapeChanged();
    }
    void SetTrigger(bool trigger) {
        isTrigger_ = trigger;
        ShapeChanged();
    }

private:
    // A radius, not a width: the default sphere is 1 across.
    float radius_ = 0.5f;
    glm::vec3 center_{0.0f, 0.0f, 0.0f};
    bool isTrigger_ = false;
    bool detectsScenery_ = true;
};

}  // namespace engine
