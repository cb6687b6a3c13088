#pragma once

#include "engine/core/class_info.h"
#include "engine/nav/nav_agent.h"

namespace game {

// A pursuer that closes on the player's chase point (the first child of `jeep`) by itself, holds
// off between 3.5 and 4 units, and ends the level when the player drives into its volume.
class PoliceCarNavMesh : public engine::Component {
public:
    static void Describe(engine::ClassInfo<PoliceCarNavMesh>& c);

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnTriggerEnter(engine::GameObject& other) override;

    void SetTarget();

    engine::ObjectRef jeep;
    engine::Ref<engine::NavAgent> Agent;
    engine::ObjectRef target;
    float speed = 0.0f;
};

}  // namespace game
