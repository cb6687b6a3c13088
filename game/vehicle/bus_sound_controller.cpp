/*
 * Creates the hit sound source on its owner and keeps the reference in hitSource.
 */
#include "game/vehicle/bus_sound_controller.h"

#include "engine/core/world.h"
#include "game/core/game_constants.h"

namespace game {

void BusSoundController::OnFirstFrame() {
    hitSource = engine::MakeRef(GameConstants::CreateAudioSource(hitSourceClip, Owner()));
}

}  // namespace game
