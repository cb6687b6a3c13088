#pragma once

#include "engine/core/class_info.h"
#include "game/world/pursuit/avoid_from_traffic_script.h"

namespace game {

// Present in a scene that forbids hitting traffic: arms the traffic rule on all five player
// vehicles when the scene starts.
class TrafficEnablingCheck : public engine::Component {
public:
    static void Describe(engine::ClassInfo<TrafficEnablingCheck>& c);

    void OnFirstFrame() override;

    engine::Ref<AvoidFromTrafficScript> Jeep1, Jeep2, Jeep3, Jeep4, Jeep5;
};

}  // namespace game
