#pragma once

#include <glm/vec3.hpp>

#include "engine/core/class_info.h"

namespace game {

// A spinning boost pickup: the player driving through it arms the boost button and fills the
// gauge to half. It stays, so every pass does the same again.
class pickupnos : public engine::Component {
public:
    static void Describe(engine::ClassInfo<pickupnos>& c);

    void OnFrame() override;
    void OnTriggerEnter(engine::GameObject& other) override;

    engine::ObjectRef nosfpx;
    engine::ObjectRef nosbutton;
    glm::vec3 rotationDirection{0.0f};
};

}  // namespace game
