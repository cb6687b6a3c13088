#pragma once

#include "engine/core/class_info.h"

namespace game {

// The criminal of the chase level: present only in level task 5, caught once the player drives
// into it, which freezes it, shows the busted panel for a second and starts the arrest scene.
class EnemyScript : public engine::Component {
public:
    static void Describe(engine::ClassInfo<EnemyScript>& c);

    void OnFirstFrame() override;
    void OnTriggerEnter(engine::GameObject& other) override;

    void ClosedBustedController();
    void PausedClick();

    engine::ObjectRef BustedController;
    engine::ObjectRef PausedController;
    engine::ObjectRef GamePlayController;
    engine::ObjectRef CriminalAnim;
    bool CollisionFlage = false;
    engine::ObjectRef wayPoints;
    int32_t Lnum = 0;
};

}  // namespace game
