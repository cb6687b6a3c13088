#include "engine/ui/selection_mark.h"

#include "engine/core/game_object.h"
#include "engine/ui/ui_rect.h"

namespace engine {

void SelectionMark::Describe(ClassInfo<SelectionMark>& c) {
    c.Field("margin", &SelectionMark::margin_).Operation("Mark", &SelectionMark::Mark);
}

void SelectionMark::Mark(GameObject* picked) {
    UiRect* frame = Owner().GetComponent<UiRect>();
    const UiRect* target = picked != nullptr ? picked->GetComponent<UiRect>() : nullptr;
    if (frame == nullptr || target == nullptr) return;
    frame->anchor = target->anchor;
    frame->pivot = target->pivot;
    frame->stretch = target->stretch;
    // Growing round the pivot keeps the frame centred on the target whatever its pivot is.
    frame->size = target->size + 2.0f * margin_;
    frame->position = target->position + (frame->pivot - glm::vec2(0.5f)) * 2.0f * margin_;
    Owner().SetActive(true);
}

}  // namespace engine
