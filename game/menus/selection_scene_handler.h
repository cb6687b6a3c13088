#pragma once

#include <string>
#include <vector>

#include "engine/core/class_info.h"
#include "engine/ui/label.h"

namespace game {

// A level-mission menu: each level's mission picture and text, the levels above the unlocked one
// dimmed and marked locked.
class SelectionSceneHandler : public engine::Component {
public:
    static void Describe(engine::ClassInfo<SelectionSceneHandler>& c);

    void OnFirstFrame() override;

    void SelectLevelNo(int32_t lNo);
    void LevelDidSelected(int32_t lNo);
    void NextButtonPressed();
    void BackButtonPressed() {}

    engine::ObjectRef MissionsGO, ButtonsGO;
    std::vector<engine::ObjectRef> LevelMissions, Buttons, ButtonLocks;
    std::vector<std::string> LevelMissionTexts;
    engine::Ref<engine::Label> LevelMissionLabel;
    engine::ObjectRef LockText;
    int32_t SelectedLevelNo = 1;
};

}  // namespace game
