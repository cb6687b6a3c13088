/*
 * Logs the lights as on and stores the vehicle controller found in the world in vdyn.
 */
#include "game/vehicle/head_lights.h"

#include "engine/core/world.h"

namespace game {

void HeadLights::lightIsOn() {
    Log().Write("HeadLights " + Owner().Name() + ": lights on");
    vdyn = engine::MakeRef(GetWorld().FindComponent<engine::VehicleController>());
}

}  // namespace game
