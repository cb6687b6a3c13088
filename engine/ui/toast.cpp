/*
 * Counts a shown notice down frame by frame until Hide deactivates its object.
 */
#include "engine/ui/toast.h"

#include "engine/core/game_object.h"
#include "engine/core/game_time.h"
#include "engine/ui/label.h"

namespace engine {

void Toast::Describe(ClassInfo<Toast>& c) {
    c.Field("seconds", &Toast::seconds).Operation("Show", &Toast::Show).Operation("Hide", &Toast::Hide);
}

void Toast::Show(std::string text) {
    if (Label* label = Owner().GetComponent<Label>()) label->SetText(std::move(text));
    // Showing again while visible restarts the full time rather than adding to it; without a Label
    // the object still appears.
    remaining_ = seconds;
    Owner().SetActive(true);
}

void Toast::Hide() {
    remaining_ = 0.0f;
    Owner().SetActive(false);
}

void Toast::OnFrame() {
    remaining_ -= Time().UnscaledDeltaTime();
    if (remaining_ <= 0.0f) Hide();
}

}  // namespace engine
