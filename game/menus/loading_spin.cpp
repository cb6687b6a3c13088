/*
 * Turns its object every frame while a separate sequence waits and then loads the gameplay scene.
 */
#include "game/menus/loading_spin.h"

#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "game/core/scene_names.h"
#include "game/core/session_services.h"

namespace game {

void LoadingSpin::OnFrame() { Owner().Rotate(rotationDirection * Time().DeltaTime()); }

engine::Sequence LoadingSpin::LoadAfterASecond() {
    co_await engine::Wait(1.0f);
    Scenes(GetWorld()).LoadScene(scenes::kGamePlay);
}

}  // namespace game
