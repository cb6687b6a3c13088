#pragma once

#include <glm/vec4.hpp>
#include <string>

#include "engine/core/class_info.h"
#include "engine/ui/widget.h"
#include "engine/core/type_desc.h"

namespace engine {

// A sprite on screen, tinted, optionally shown only in part (a filling gauge, a countdown ring).
class Image : public Widget {
public:
    static void Describe(ClassInfo<Image>& c);
    Image() : Widget(kImageLayer) {}

    void Draw(const WidgetFrame& frame, UiDrawList& out) const override;

    const AssetName& Sprite() const { return sprite_; }
    void SetSprite(std::string name) { sprite_.Set(std::move(name)); }
    const glm::vec4& Color() const { return color_; }
    void SetColor(const glm::vec4& color) { color_ = color; }
    float FillAmount() const { return fillAmount_; }
    // Kept within [0, 1]; NaN reads as empty, so a bad ratio never reaches the renderer.
    void SetFillAmount(float amount);

private:
    Asset<AssetKind::Sprite> sprite_{"white"};
    glm::vec4 color_{1.0f, 1.0f, 1.0f, 1.0f};
    float fillAmount_ = 1.0f;
};

}  // namespace engine
