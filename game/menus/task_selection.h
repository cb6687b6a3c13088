#pragma once

#include <vector>

#include "engine/core/class_info.h"

namespace game {

// The level panel: lock marks up to the saved frontier, the best stars of each level, and the
// pick of an unlocked level handed to the gameplay scene.
class TaskSelection : public engine::Component {
public:
    static void Describe(engine::ClassInfo<TaskSelection>& c);

    void OnFirstFrame() override;

    void SelectLevelNum(int32_t LNum);
    void StarAssignment(int32_t LNo);
    void SelectBus(engine::GameObject* bus);
    void PlayLevel();
    void Close();

    std::vector<engine::ObjectRef> Tasks, Taskslock, LevelStars;
    int32_t lockFrom = 0;
    engine::ObjectRef playButton, BlackOut, LoadingSpin, EnvSelection, MainMenu, VehicleSelection3d,
        GameSounds;
};

}  // namespace game
