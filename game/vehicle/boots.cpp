/*
 * Widens the main camera's view on onpointer, and does nothing when no tagged camera is found.
 */
#include "game/vehicle/boots.h"

#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace game {

void Boots::onpointer() {
    engine::GameObject* main = GetWorld().FindWithTag("MainCamera");
    if (auto* camera = main ? main->GetComponent<engine::Camera>() : nullptr)
        camera->SetFieldOfView(kBoostFieldOfView);
}

}  // namespace game
