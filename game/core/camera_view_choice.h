#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/class_info.h"

namespace game {

// Puts the player's choice of follow camera ("CameraView") on the follow camera of its object
// when the scene starts. `Views` holds, per choice, the distance behind and the height above the
// vehicle; a choice without an entry leaves the camera as the scene set it.
class CameraViewChoice : public engine::Component {
public:
    static void Describe(engine::ClassInfo<CameraViewChoice>& c);

    void OnCreate() override;

    std::vector<glm::vec2> Views;
};

}  // namespace game
