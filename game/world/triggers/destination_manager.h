#pragma once

#include <string>

#include "engine/core/class_info.h"
#include "game/menus/game_manager.h"

namespace game {

// A level's destination: the first body tagged `Tag` to touch or enter it completes the level
// through the scene's GameManager.
class DestinationManager : public engine::Component {
public:
    static void Describe(engine::ClassInfo<DestinationManager>& c) {
        c.Field("Tag", &DestinationManager::Tag)
            .Field("mGameManager", &DestinationManager::mGameManager);
    }

    void OnFirstFrame() override;
    void OnCollision(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::GameObject& other) override;

    std::string Tag;
    engine::Ref<GameManager> mGameManager;

private:
    void Arrived(const engine::GameObject& body);
};

}  // namespace game
