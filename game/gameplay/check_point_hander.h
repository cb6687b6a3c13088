#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/class_info.h"
#include "engine/ui/label.h"

namespace game {

// Counts the checkpoints of a level. Its object's children are the checkpoints; `CheckPoints`
// only says which one is open first, the chain of next-checkpoint references does the rest.
class CheckPointHander : public engine::Component {
public:
    static void Describe(engine::ClassInfo<CheckPointHander>& c);

    void OnFirstFrame() override;

    void InitTargets();
    void InitPhotos();
    void UpdateTargetCount();

    std::vector<engine::ObjectRef> CheckPoints;
    engine::ObjectRef CheckPointTarget;
    int32_t currentTargetCount = 0;
    int32_t maxTargetCount = 0;
    engine::Ref<engine::Label> TargetText;
};

}  // namespace game
