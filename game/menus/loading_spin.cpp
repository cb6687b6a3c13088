#include "game/menus/loading_spin.h"

#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "game/core/scene_names.h"

namespace game {

void LoadingSpin::OnFrame() { Owner().Rotate(rotationDirection * Time().DeltaTime()); }

engine::Sequence LoadingSpin::LoadAfterASecond() {
    co_await engine::Wait(1.0f);
    if (auto* scenes = GetWorld().Service<engine::SceneManager>()) scenes->LoadScene(scenes::kGamePlay);
}

}  // namespace game
