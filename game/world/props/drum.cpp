/*
 * Responds to objects tagged "Player" and skips the effect or the look if the drum has none. The
 * drum itself stays unless `DestroyThings` refers to it.
 */
#include "game/world/props/drum.h"

#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"

namespace game {

void Drum::OnTriggerEnter(engine::GameObject& other) {
    if (!other.CompareTag("Player")) return;
    if (engine::GameObject* effect = Owner().Child(0)) effect->SetActive(true);
    if (auto* look = Owner().GetComponent<engine::MeshRenderer>()) look->SetEnabled(false);
    if (DestroyThings) GetWorld().Destroy(*DestroyThings, 2.0f);
}

}  // namespace game
