/*
 * Holds a box's size, centre and two flags, and answers Collider's virtual getters from them.
 * Setters store the new value before they call ShapeChanged, so that whatever this call reads back
 * is already up to date.
 */
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/class_info.h"
#include "engine/physics/collider.h"

namespace engine {

// A box-shaped collision volume in its object's local space. A trigger reports overlaps
// instead of pushing back.
class BoxCollider : public Collider {
public:
    static void Describe(ClassInfo<BoxCollider>& c);

    ColliderShape Shape() const override;
    const glm::vec3& Size() const { return size_; }
    // The old size is not compared, so setting an equal one still calls ShapeChanged.
    void SetSize(const glm::vec3& size) {
        size_ = size;
        ShapeChanged();
    }
    const glm::vec3& Center() const override { return center_; }
    void SetCenter(const glm::vec3& center) {
        center_ = center;
        ShapeChanged();
    }
    bool IsTrigger() const override { return isTrigger_; }
    bool DetectsScenery() const override { return detectsScenery_; }
    void SetDetectsScenery(bool detects) {
        detectsScenery_ = detects;
        ShapeChanged();
    }
    // Switching the flag goes through ShapeChanged too, although Shape() returns the same box.
    void SetTrigger(bool trigger) {
        isTrigger_ = trigger;
        ShapeChanged();
    }

private:
    glm::vec3 size_{1.0f, 1.0f, 1.0f};
    glm::vec3 center_{0.0f, 0.0f, 0.0f};
    bool isTrigger_ = false;
    bool detectsScenery_ = true;
};

}  // namespace engine
