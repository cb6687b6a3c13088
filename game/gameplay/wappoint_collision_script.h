#pragma once

#include "engine/core/class_info.h"
#include "engine/render/animator.h"

namespace game {

// A door that a walking character opens: its animation starts and the level completes two
// seconds later.
class WappointCollisionScript : public engine::Component {
public:
    static void Describe(engine::ClassInfo<WappointCollisionScript>& c);

    void OnFirstFrame() override;
    void OnTriggerEnter(engine::GameObject& other) override;
    void GameLevelComplete();

    engine::ObjectRef GameplayControler;
    engine::ObjectRef leftDoor;
    engine::Ref<engine::Animator> otherAnimator;
};

}  // namespace game
