#include "engine/ui/ui_spinner.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/game_time.h"
#include "engine/ui/image.h"

namespace engine {

void UiSpinner::Describe(ClassInfo<UiSpinner>& c) {
    c.Field("period", &UiSpinner::period).Field("dim", &UiSpinner::dim);
}

void UiSpinner::OnFrame() {
    if (period > 0.0f) phase_ = std::fmod(phase_ + Time().UnscaledDeltaTime() / period, 1.0f);
    const auto& dots = Owner().Children();
    const float count = static_cast<float>(dots.size());
    for (size_t i = 0; i < dots.size(); ++i) {
        Image* image = dots[i]->GetComponent<Image>();
        if (!image) continue;
        // How far the bright spot has gone past this dot, in turns: the dot just passed is
        // brightest and the one about to be reached is dimmest.
        const float behind = std::fmod(phase_ - static_cast<float>(i) / count + 1.0f, 1.0f);
        glm::vec4 color = image->Color();
        color.a = dim + (1.0f - dim) * (1.0f - behind);
        image->SetColor(color);
    }
}

}  // namespace engine
