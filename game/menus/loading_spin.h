#pragma once

#include <glm/vec3.hpp>

#include "engine/core/class_info.h"
#include "engine/core/sequence.h"

namespace game {

// The spinner of a level start: it turns, and one second after it first appears it loads the
// gameplay scene.
class LoadingSpin : public engine::Component {
public:
    static void Describe(engine::ClassInfo<LoadingSpin>& c) {
        c.Field("rotationDirection", &LoadingSpin::rotationDirection);
    }

    void OnFirstFrame() override { StartSequence(LoadAfterASecond()); }
    void OnFrame() override;

    glm::vec3 rotationDirection{0.0f};  // degrees per second about the own x, y and z axes

private:
    engine::Sequence LoadAfterASecond();
};

}  // namespace game
