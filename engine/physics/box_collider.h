#pragma once

#include <glm/vec3.hpp>

#include "engine/core/class_info.h"

namespace engine {

// A box-shaped collision volume in its object's local space. A trigger reports overlaps
// instead of pushing back.
class BoxCollider : public Component {
public:
    static void Describe(ClassInfo<BoxCollider>& c);

    const glm::vec3& Size() const { return size_; }
    void SetSize(const glm::vec3& size) { size_ = size; }
    const glm::vec3& Center() const { return center_; }
    void SetCenter(const glm::vec3& center) { center_ = center; }
    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger) { isTrigger_ = trigger; }

private:
    glm::vec3 size_{1.0f, 1.0f, 1.0f};
    glm::vec3 center_{0.0f, 0.0f, 0.0f};
    bool isTrigger_ = false;
};

}  // namespace engine
