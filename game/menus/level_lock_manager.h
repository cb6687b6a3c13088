#pragma once

#include <vector>

#include "engine/core/class_info.h"
#include "engine/ui/scroll_bar.h"

namespace game {

// The ten-level menu of the level-lock flow: level one is always open, levels two to ten open
// through their own saved flags.
class LevelLockManager : public engine::Component {
public:
    static void Describe(engine::ClassInfo<LevelLockManager>& c);

    void OnCreate() override;
    void OnFirstFrame() override;

    void startLevel(int32_t levelNumber);
    void backToMain();
    void moveLeft();
    void moveRight();

    int32_t levelTwo = 0, levelThere = 0, levelFour = 0, levelFive = 0, levelSix = 0,
            levelSeven = 0, levelEight = 0, levelNine = 0, levelTen = 0;
    std::vector<int32_t> levelLocks = std::vector<int32_t>(9, 0);
    std::vector<engine::ObjectRef> buttons;
    engine::Ref<engine::ScrollBar> viewSlider;
    float slideValue = 0.0f;
};

}  // namespace game
