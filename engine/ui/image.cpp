#include "engine/ui/image.h"

#include <algorithm>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/fraction.h"

namespace engine {

namespace {

// What an Image looks like on a button that cannot be pressed: greyed out.
constexpr glm::vec4 kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};
constexpr std::string_view kRoundedSprite = "rounded", kCircleSprite = "circle";
// Of a rounded panel at the reference canvas size.
constexpr float kCornerRadius = 18.0f;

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
    // Panels, buttons and round badges are drawn as true rounded boxes with a drop shadow, so
    // their corners keep their shape however the box is stretched.
    const std::string& sprite = sprite_.Name();
    if (sprite == kRoundedSprite || sprite == kCircleSprite) {
        const glm::vec2 size{frame.box.size.x * fill, frame.box.size.y};
        const float shortest = std::min(size.x, size.y);
        const float radius = sprite == kCircleSprite
                                 ? 0.5f * shortest
                                 : std::min(0.28f * shortest, kCornerRadius * frame.scale);
        out.Add(UiPanel{{frame.box.min, size}, color, radius, true});
        return;
    }
    out.Add(UiSprite{{frame.box.min, {frame.box.size.x * fill, frame.box.size.y}},
                     sprite_.Name(),
                     color,
                     {fill, 1.0f}});
}

}  // namespace engine
