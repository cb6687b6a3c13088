/*
 * Small helpers for target counters and for chains of targets opened one at a time. Unset labels
 * and objects are skipped, so callers pass optional references without checking them, and an empty
 * chain is reported to the trace before its front entry is read.
 */
#include "game/gameplay/target_helpers.h"

#include "engine/core/world.h"

namespace game {

std::string CountLabel(int32_t current, int32_t max) {
    return std::to_string(current) + " / " + std::to_string(max);
}

void ShowCount(const engine::Ref<engine::Label>& label, int32_t current, int32_t max) {
    if (label) label->SetText(CountLabel(current, max));
}

void SetActiveIfSet(const engine::ObjectRef& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

void ActivateFirstOnly(const std::vector<engine::ObjectRef>& targets,
                       const engine::GameObject& owner, std::string_view listName,
                       engine::Trace& trace) {
    if (targets.empty()) {
        trace.Write(owner.Name() + ": " + std::string(listName) + " is empty, no target to open");
        return;
    }
    if (engine::GameObject* first = targets.front().Get()) {
        first->SetActive(true);
        trace.Write(owner.Name() + ": first target " + first->Name());
    }
    // Starting at 1 leaves a one-entry list alone; the rest go off even if the first entry is
    // gone.
    for (size_t i = 1; i < targets.size(); ++i) SetActiveIfSet(targets[i], false);
}

}  // namespace game
