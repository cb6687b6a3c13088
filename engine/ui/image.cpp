#include "engine/ui/image.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/fraction.h"

namespace engine {

namespace {

// What an Image looks like on a button that cannot be pressed: greyed out.
constexpr glm::vec4 kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};

}  // namespace

void Image::Describe(ClassInfo<Image>& c) {
    c.Field("sprite", &Image::sprite_)
        .Field("color", &Image::color_)
        .Field("fillAmount", &Image::fillAmount_);
}

void Image::SetFillAmount(float amount) {
    fillAmount_ = ClampFraction(amount);
}

void Image::Draw(const WidgetFrame& frame, UiDrawList& out) const {
    glm::vec4 color = color_;
    if (const Button* button = Owner().GetComponent<Button>(); button && !button->IsPressable())
        color *= kDisabledTint;
    // A partial fill shows the left part of the sprite, uncovering it from left to right.
    const float fill = ClampFraction(fillAmount_);
    out.Add(UiSprite{{frame.box.min, {frame.box.size.x * fill, frame.box.size.y}},
                     sprite_.Name(),
                     color,
                     {fill, 1.0f}});
}

}  // namespace engine
