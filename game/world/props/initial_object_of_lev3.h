#pragma once

#include <vector>

#include "engine/core/class_info.h"
#include "game/world/props/move_script.h"

namespace game {

// The scripted opening of level task 3: the usual objects hide while a fight plays under its own
// camera, a mover starts after 6 seconds, and normal play comes back after 10.
class InitialObjectOfLev3 : public engine::Component {
public:
    static void Describe(engine::ClassInfo<InitialObjectOfLev3>& c);

    void OnCreate() override;

    void Move();
    void OriginalObjectsEnable();

    engine::ObjectRef InitialCam;
    std::vector<engine::ObjectRef> ObjectsToHideFirst;
    engine::ObjectRef FightingObjects;
    engine::Ref<game::MoveScript> MoveScript;
};

}  // namespace game
