#pragma once

#include "engine/core/class_info.h"

namespace game {

// A race's finish line: the first to cross it decides. A rival first fails the level, the
// player first wins it; later arrivals change nothing.
class LevControllerT : public engine::Component {
public:
    static void Describe(engine::ClassInfo<LevControllerT>& c) {
        c.Field("EnemyWin", &LevControllerT::EnemyWin).Field("PlayerWin", &LevControllerT::PlayerWin);
    }

    void OnTriggerEnter(engine::GameObject& other) override;

    bool EnemyWin = false;
    bool PlayerWin = false;
};

}  // namespace game
