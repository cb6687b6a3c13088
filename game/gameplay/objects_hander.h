#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/class_info.h"
#include "engine/ui/label.h"

namespace game {

// Counts the collectables of a level; its object's children are the collectables, `Objects`
// says which one is out first. The counter and its timer object appear a second into the level.
class ObjectsHander : public engine::Component {
public:
    static void Describe(engine::ClassInfo<ObjectsHander>& c);

    void OnFirstFrame() override;

    void InitTargets();
    void InitObjects();
    void UpdateTargetCount();

    std::vector<engine::ObjectRef> Objects;
    engine::ObjectRef ObjectTimer;
    engine::ObjectRef ObjectTarget;
    int32_t currentTargetCount = 0;
    int32_t maxTargetCount = 0;
    engine::Ref<engine::Label> TargetText;
};

}  // namespace game
