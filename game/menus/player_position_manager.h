#pragma once

#include <vector>

#include "engine/core/class_info.h"

namespace game {

// The level of the level-lock flow, for the whole run and never saved.
struct PlayerPositionManagerShared {
    int32_t currentLevel = 0;
};

// In the level-lock flow's gameplay scene: keeps only the props and map of the current level and
// puts the player at its start.
class PlayerPositionManager : public engine::Component {
public:
    static void Describe(engine::ClassInfo<PlayerPositionManager>& c) {
        c.Field("levelItems", &PlayerPositionManager::levelItems)
            .Field("maps", &PlayerPositionManager::maps)
            .Field("playerPositions", &PlayerPositionManager::playerPositions)
            .Field("playerHolder", &PlayerPositionManager::playerHolder);
    }

    void OnFirstFrame() override;

    std::vector<engine::ObjectRef> levelItems, maps, playerPositions;
    engine::ObjectRef playerHolder;

private:
    void KeepOnly(const std::vector<engine::ObjectRef>& list, int32_t level) const;
};

}  // namespace game
