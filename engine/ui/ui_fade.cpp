/*
 * Lowers the Image's alpha over time, then deactivates the object. OnEnable saves the colour,
 * OnFrame writes faded copies worked out from that saved value, and OnDisable puts it back.
 */
#include "engine/ui/ui_fade.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"

namespace engine {

void UiFade::Describe(ClassInfo<UiFade>& c) {
    c.Field("hold", &UiFade::hold_).Field("duration", &UiFade::duration_);
}

void UiFade::OnEnable() {
    Image* image = Owner().GetComponent<Image>();
    if (image == nullptr) return;
    authored_ = image->Color();
    elapsed_ = 0.0f;
    // Set only once a colour is saved, so OnDisable cannot restore one that was never read.
    running_ = true;
}

void UiFade::OnFrame() {
    if (!running_) return;
    Image* image = Owner().GetComponent<Image>();
    if (image == nullptr) return;
    elapsed_ += GetWorld().Time().UnscaledDeltaTime();
    // Negative during the hold, which keeps full alpha. With hold 1 and duration 0.5, half the
    // alpha is left at 1.25 seconds.
    const float fading = elapsed_ - hold_;
    if (fading >= duration_) {
        Owner().SetActive(false);
        return;
    }
    const float left = fading <= 0.0f ? 1.0f : 1.0f - fading / std::max(duration_, 1e-6f);
    image->SetColor({authored_.r, authored_.g, authored_.b, authored_.a * left});
}

void UiFade::OnDisable() {
    // The next showing starts from the colour the scene gave.
    if (!running_) return;
    running_ = false;
    if (Image* image = Owner().GetComponent<Image>()) image->SetColor(authored_);
}

}  // namespace engine
