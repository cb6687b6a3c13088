/*
 * Sends solid contacts and trigger entries alike to Arrived, so the destination works with either
 * kind of collider.
 */
#include "game/world/triggers/destination_manager.h"

#include "engine/core/world.h"

namespace game {

void DestinationManager::OnFirstFrame() {
    // Overwrites a GameManager set beforehand; if the scene has none, arrivals are logged but
    // complete nothing.
    mGameManager = engine::MakeRef(GetWorld().FindComponent<GameManager>());
}

void DestinationManager::OnCollision(const engine::Collision& collision) {
    if (collision.other) Arrived(*collision.other);
}

void DestinationManager::OnTriggerEnter(engine::GameObject& other) {
    Arrived(other);
}

void DestinationManager::Arrived(const engine::GameObject& body) {
    if (!body.CompareTag(Tag)) return;
    Log().Write("DestinationManager: reached by " + body.Name());
    if (mGameManager) mGameManager->levelComplete();
}

}  // namespace game
