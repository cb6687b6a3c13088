#include "engine/ui/image.h"

#include "engine/ui/fraction.h"

namespace engine {

void Image::Describe(ClassInfo<Image>& c) {
    c.Field("sprite", &Image::sprite_)
        .Field("color", &Image::color_)
        .Field("fillAmount", &Image::fillAmount_);
}

void Image::SetFillAmount(float amount) {
    fillAmount_ = ClampFraction(amount);
}

}  // namespace engine
