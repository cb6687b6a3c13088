/*
 * Rebuilds the draw list from empty for one frame: scene widgets first, overlay items after them
 * so that they land on top. One CanvasLayout made from the framebuffer size turns canvas boxes
 * into screen boxes, and its scale also sizes the text.
 */
#include "engine/ui/interface_draw.h"

#include <array>

#include "engine/core/world.h"
#include "engine/ui/canvas_layout.h"
#include "engine/ui/ui_overlay.h"
#include "engine/ui/widget.h"

namespace engine {

namespace {

void DrawWidgets(const GameObject& object, const CanvasLayout& layout, UiDrawList& out) {
    UiBox canvasBox;
    if (!layout.BoxOf(object, canvasBox)) return;
    // One slot per layer makes an object's parts draw in layer order, whatever order its
    // components are in; the first widget found on a layer keeps the slot.
    std::array<const Widget*, Widget::kLayerCount> parts{};
    for (const auto& component : object.Components())
        if (const auto* widget = dynamic_cast<const Widget*>(component.get());
            widget != nullptr && parts[widget->DrawLayer()] == nullptr)
            parts[widget->DrawLayer()] = widget;
    const WidgetFrame frame{layout.ToScreen(canvasBox), layout.Scale()};
    // Enabled is tested after the slots are filled, so a disabled widget still holds its layer and
    // a later one there is not drawn.
    for (const Widget* widget : parts)
        if (widget != nullptr && widget->IsEnabled()) widget->Draw(frame, out);
}

void DrawOverlay(const UiOverlay& overlay, const CanvasLayout& layout, UiDrawList& out) {
    for (const OverlayItem& item : overlay.Items()) {
        const UiBox box = layout.ToScreen(item.box);
        out.Add(UiFill{box, item.color});
        out.Add(UiText{box, item.text, item.fontSize * layout.Scale(), TextAlignment::Center,
                       item.textColor});
    }
}

}  // namespace

void DrawInterface(const World& world, glm::ivec2 framebuffer, WidgetDrawOrder& order, UiDrawList& out) {
    out.Clear();
    const CanvasLayout layout(framebuffer);
    for (const GameObject* widget : order.Of(world)) DrawWidgets(*widget, layout, out);
    if (const UiOverlay* overlay = world.Service<UiOverlay>()) DrawOverlay(*overlay, layout, out);
}

}  // namespace engine
