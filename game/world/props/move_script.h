#pragma once

#include "engine/core/class_info.h"

namespace game {

// Once told to move, carries its object forward at 3 units per second of game time.
class MoveScript : public engine::Component {
public:
    static void Describe(engine::ClassInfo<MoveScript>& c) {
        c.Field("IsMove", &MoveScript::IsMove).Operation("Move", &MoveScript::Move);
    }

    void OnFrame() override;
    void Move() { IsMove = true; }

    bool IsMove = false;
};

}  // namespace game
