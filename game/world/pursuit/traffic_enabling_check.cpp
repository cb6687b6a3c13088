/*
 * Sets IsTrafficAvoidCheck once, on the first frame, on each vehicle script the scene has filled
 * in.
 */
#include "game/world/pursuit/traffic_enabling_check.h"

namespace game {

void TrafficEnablingCheck::Describe(engine::ClassInfo<TrafficEnablingCheck>& c) {
    c.Field("Jeep1", &TrafficEnablingCheck::Jeep1)
        .Field("Jeep2", &TrafficEnablingCheck::Jeep2)
        .Field("Jeep3", &TrafficEnablingCheck::Jeep3)
        .Field("Jeep4", &TrafficEnablingCheck::Jeep4)
        .Field("Jeep5", &TrafficEnablingCheck::Jeep5);
}

void TrafficEnablingCheck::OnFirstFrame() {
    // The list holds addresses of the fields, so `*jeep` is the reference itself; empty ones are
    // skipped.
    for (auto* jeep : {&Jeep1, &Jeep2, &Jeep3, &Jeep4, &Jeep5})
        if (*jeep) (*jeep)->IsTrafficAvoidCheck = true;
}

}  // namespace game
