#include "game/vehicle/music_manager.h"

#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "game/core/session_services.h"

namespace game {

void MusicManager::OnCreate() {
    engine::ObjectRef& instance = GetWorld().Shared<Statics>().instance;
    if (instance && instance.Get() != &Owner()) {
        // Switched off first, so that the newcomer's own music never starts over the old one.
        Owner().SetActive(false);
        GetWorld().Destroy(Owner());
        return;
    }
    instance = Owner().Ref();
}

void MusicManager::OnFrame() {
    engine::SceneManager& scenes = Scenes(GetWorld());
    const int position = scenes.ActiveSceneIndex();
    if (position == 0 || position == 1) {
        if (!scenes.IsSurvivor(Owner())) scenes.KeepAcrossLoads(Owner());
    } else {
        GetWorld().Destroy(Owner());
    }
}

}  // namespace game
