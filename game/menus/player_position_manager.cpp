/*
 * Trims the gameplay scene to the shared current level on the first frame, with entry i of each
 * list belonging to level i. Props and maps of other levels are destroyed, while unused start
 * points are only deactivated. The level number must therefore be set before that frame.
 */
#include "game/menus/player_position_manager.h"

#include "engine/core/world.h"

namespace game {

void PlayerPositionManager::OnFirstFrame() {
    const int32_t level = GetWorld().Shared<PlayerPositionManagerShared>().currentLevel;
    KeepOnly(levelItems, level);
    KeepOnly(maps, level);
    if (!playerHolder) return;
    for (size_t i = 0; i < playerPositions.size(); ++i) {
        engine::GameObject* start = playerPositions[i].Get();
        if (!start) continue;
        if (static_cast<int32_t>(i) == level) {
            playerHolder->SetPosition(start->Position());
            playerHolder->SetRotation(start->Rotation());
        } else {
            start->SetActive(false);
        }
    }
}

void PlayerPositionManager::KeepOnly(const std::vector<engine::ObjectRef>& list,
                                     int32_t level) const {
    // With level 2 and four maps, entries 0, 1 and 3 are destroyed and 2 is activated. A level
    // beyond the list leaves no entry.
    for (size_t i = 0; i < list.size(); ++i) {
        engine::GameObject* entry = list[i].Get();
        if (!entry) continue;
        if (static_cast<int32_t>(i) == level)
            entry->SetActive(true);
        else
            GetWorld().Destroy(*entry);
    }
}

}  // namespace game
