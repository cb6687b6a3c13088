#pragma once

#include "engine/core/class_info.h"

namespace game {

// On a player vehicle: once armed, any collision with traffic ends the level.
class AvoidFromTrafficScript : public engine::Component {
public:
    static void Describe(engine::ClassInfo<AvoidFromTrafficScript>& c) {
        c.Field("IsTrafficAvoidCheck", &AvoidFromTrafficScript::IsTrafficAvoidCheck);
    }

    void OnCollision(const engine::Collision& collision) override;

    bool IsTrafficAvoidCheck = false;
};

}  // namespace game
