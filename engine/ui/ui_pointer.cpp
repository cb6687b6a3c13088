#include "engine/ui/ui_pointer.h"

#include "engine/core/world.h"
#include "engine/ui/canvas_layout.h"
#include "engine/ui/image.h"

namespace engine {

namespace {

bool CatchesPointer(const GameObject& object) {
    const Component* image = object.GetComponent<Image>();
    const Component* button = object.GetComponent<Button>();
    return (image != nullptr && image->IsEnabled()) || (button != nullptr && button->IsEnabled());
}

}  // namespace

GameObject* UiPointer::WidgetAt(const World& world, const CanvasLayout& layout,
                                glm::vec2 canvasPoint) {
    const std::vector<GameObject*> widgets = WidgetsInDrawOrder(world);
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
        UiBox box;
        if (CatchesPointer(**it) && layout.BoxOf(**it, box) && box.Contains(canvasPoint))
            return *it;
    }
    return nullptr;
}

Button* UiPointer::ButtonAt(const World& world, const CanvasLayout& layout, glm::vec2 canvasPoint) {
    for (GameObject* object = WidgetAt(world, layout, canvasPoint); object != nullptr;
         object = object->Parent())
        if (Button* button = object->GetComponent<Button>()) return button;
    return nullptr;
}

void UiPointer::Moved(const World& world, glm::vec2 pointer, glm::ivec2 screen) {
    const CanvasLayout layout(screen);
    overUi_ = WidgetAt(world, layout, layout.ToCanvas(pointer)) != nullptr;
}

void UiPointer::Pressed(World& world, glm::vec2 pointer, glm::ivec2 screen) {
    const CanvasLayout layout(screen);
    const glm::vec2 at = layout.ToCanvas(pointer);
    overUi_ = WidgetAt(world, layout, at) != nullptr;
    pressed_ = {};
    Button* button = ButtonAt(world, layout, at);
    if (button == nullptr) return;
    // Taken before the bindings run: they may free the button, and the reference knows.
    Ref<Button> pressed = MakeRef(button);
    if (button->PointerDown()) pressed_ = pressed;
}

void UiPointer::Released(World& world, glm::vec2 pointer, glm::ivec2 screen) {
    const CanvasLayout layout(screen);
    const glm::vec2 at = layout.ToCanvas(pointer);
    overUi_ = WidgetAt(world, layout, at) != nullptr;
    Button* pressed = pressed_.Get();
    pressed_ = {};
    if (pressed == nullptr) return;
    pressed->PointerUp(ButtonAt(world, layout, at) == pressed);
}

}  // namespace engine
