/*
 * Turns its object about the y axis at 90 * 0.2 = 18 degrees per second, a full turn in 20
 * seconds, and reports game over on the player's touch.
 */
#include "game/gameplay/fan.h"

#include "engine/core/world.h"
#include "game/world/world_messages.h"

namespace game {

void Fan::OnFrame() {
    constexpr float kDegreesPerSecond = 90.0f * 0.2f;
    Owner().Rotate({0.0f, kDegreesPerSecond * Time().DeltaTime(), 0.0f});
}

void Fan::OnTriggerEnter(engine::GameObject& other) {
    if (other.CompareTag("Player") && TruckGamePlay) SendGameOverTo(*TruckGamePlay, "Fan");
}

}  // namespace game
