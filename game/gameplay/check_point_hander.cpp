/*
 * Sets a level's checkpoint total and opens its first checkpoint on the first frame, after which
 * CheckPointController::Reset moves the tally on through UpdateTargetCount.
 */
#include "game/gameplay/check_point_hander.h"

#include "engine/core/world.h"
#include "game/gameplay/target_helpers.h"

namespace game {

void CheckPointHander::Describe(engine::ClassInfo<CheckPointHander>& c) {
    c.Field("CheckPoints", &CheckPointHander::CheckPoints)
        .Field("CheckPointTarget", &CheckPointHander::CheckPointTarget)
        .Field("currentTargetCount", &CheckPointHander::currentTargetCount)
        .Field("maxTargetCount", &CheckPointHander::maxTargetCount)
        .Field("TargetText", &CheckPointHander::TargetText)
        .Operation("InitTargets", &CheckPointHander::InitTargets)
        .Operation("InitPhotos", &CheckPointHander::InitPhotos)
        .Operation("UpdateTargetCount", &CheckPointHander::UpdateTargetCount);
}

void CheckPointHander::OnFirstFrame() {
    InitTargets();
    InitPhotos();
}

void CheckPointHander::InitTargets() {
    SetActiveIfSet(CheckPointTarget, true);
    // The total is the number of child objects, not the length of CheckPoints: five children give
    // 5 even if the list holds one entry.
    maxTargetCount = static_cast<int32_t>(Owner().ChildCount());
    Log().Write("CheckPointHander: " + std::to_string(maxTargetCount) + " checkpoints");
    ShowCount(TargetText, currentTargetCount, maxTargetCount);
}

void CheckPointHander::InitPhotos() {
    ActivateFirstOnly(CheckPoints, Owner(), "CheckPoints", Log());
}

void CheckPointHander::UpdateTargetCount() {
    // The count has no cap, so it relies on one call per checkpoint.
    ++currentTargetCount;
    ShowCount(TargetText, currentTargetCount, maxTargetCount);
}

}  // namespace game
