#pragma once

#include "engine/core/component.h"
#include "engine/render/ui_draw_list.h"

namespace engine {

// Where a widget is drawn this frame: its object's rectangle in framebuffer pixels, and the
// canvas scale, pixels per reference unit, for sizes given in canvas units.
struct WidgetFrame {
    UiBox box;
    float scale = 1.0f;
};

// A component that shows something in its object's UiRect. Each describes its own look, so the
// renderer needs to know no widget. The parts of one object stack by layer, whatever the order
// of its components, and each layer shows the object's first widget of that layer.
class Widget : public Component {
public:
    enum Layer { kImageLayer, kBarLayer, kScrollLayer, kTextLayer, kLayerCount };

    explicit Widget(Layer layer) : layer_(layer) {}

    Layer DrawLayer() const { return layer_; }
    virtual void Draw(const WidgetFrame& frame, UiDrawList& out) const = 0;

private:
    Layer layer_;
};

}  // namespace engine
