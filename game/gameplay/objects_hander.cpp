/*
 * Opens the first collectable at once but holds back the target display for a second, then redraws
 * the tally whenever ObjectController reports a pickup.
 */
#include "game/gameplay/objects_hander.h"

#include "engine/core/world.h"
#include "game/gameplay/target_helpers.h"

namespace game {

void ObjectsHander::Describe(engine::ClassInfo<ObjectsHander>& c) {
    c.Field("Objects", &ObjectsHander::Objects)
        .Field("ObjectTimer", &ObjectsHander::ObjectTimer)
        .Field("ObjectTarget", &ObjectsHander::ObjectTarget)
        .Field("currentTargetCount", &ObjectsHander::currentTargetCount)
        .Field("maxTargetCount", &ObjectsHander::maxTargetCount)
        .Field("TargetText", &ObjectsHander::TargetText)
        .Operation("InitTargets", &ObjectsHander::InitTargets)
        .Operation("InitObjects", &ObjectsHander::InitObjects)
        .Operation("UpdateTargetCount", &ObjectsHander::UpdateTargetCount);
}

void ObjectsHander::OnFirstFrame() {
    // Queued by the name registered in Describe, so the two strings must match.
    CallLater("InitTargets", 1.0f);
    InitObjects();
}

void ObjectsHander::InitTargets() {
    SetActiveIfSet(ObjectTimer, true);
    SetActiveIfSet(ObjectTarget, true);
    // Children are counted, not Objects entries: four children and one entry give a total of 4.
    maxTargetCount = static_cast<int32_t>(Owner().ChildCount());
    // The running count is shown as it stands, not reset to zero.
    ShowCount(TargetText, currentTargetCount, maxTargetCount);
}

void ObjectsHander::InitObjects() {
    ActivateFirstOnly(Objects, Owner(), "Objects", Log());
}

void ObjectsHander::UpdateTargetCount() {
    ++currentTargetCount;
    ShowCount(TargetText, currentTargetCount, maxTargetCount);
}

}  // namespace game
