#pragma once

#include "engine/core/class_info.h"

namespace game {

// On a pursuer's solid body: touching the player's vehicle ends the level.
class PoliceSuccess : public engine::Component {
public:
    static void Describe(engine::ClassInfo<PoliceSuccess>&) {}

    void OnCollision(const engine::Collision& collision) override;
};

}  // namespace game
