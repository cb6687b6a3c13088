#pragma once

#include <glm/vec3.hpp>

#include "engine/core/class_info.h"

namespace game {

// Follows its object's rotation in a copy whose heading stays within the boost needle's sweep.
class nos : public engine::Component {
public:
    static void Describe(engine::ClassInfo<nos>& c) { c.Field("rotation", &nos::rotation); }

    void OnFrame() override;

    glm::vec3 rotation{0.0f};
};

}  // namespace game
