#pragma once

#include "engine/core/class_info.h"
#include "engine/core/game_object.h"
#include "game/world/world_messages.h"

namespace game {

// A zone the player must not drive into: entering it fails the level.
class LevelFail : public engine::Component {
public:
    static void Describe(engine::ClassInfo<LevelFail>& c) { c.Field("LevelsFail", &LevelFail::LevelsFail); }

    void OnTriggerEnter(engine::GameObject& other) override {
        if (other.CompareTag("Player") && LevelsFail) SendGameOverTo(*LevelsFail, "Fell");
    }

    engine::ObjectRef LevelsFail;
};

}  // namespace game
