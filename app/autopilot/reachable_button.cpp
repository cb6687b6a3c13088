/*
 * Turns a menu path into a button the autopilot can press. ReachableButton lays out the canvas for
 * the given screen, lets PressableButtonAt find the button and its box, then asks UiPointer which
 * button a pointer at the box's centre would hit.
 */
#include "app/autopilot/reachable_button.h"

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_layout.h"
#include "engine/ui/ui_pointer.h"

namespace app {

namespace {

// Each test relies on the one before it, and the first to fail leaves its reason in `why`. BoxOf
// fills `box`, so the box counts only when a button is returned.
engine::Button* PressableButtonAt(engine::World& world, const std::string& path, const engine::CanvasLayout& layout,
                                  engine::UiBox& box, std::string& why) {
    engine::GameObject* object = ObjectAtPath(world, path);
    if (!object) {
        why = "no object at " + path;
        return nullptr;
    }
    auto* button = object->GetComponent<engine::Button>();
    if (!button) {
        why = path + " has no Button";
    } else if (!button->IsPressable()) {
        why = path + " is not pressable (hidden, disabled or not interactable)";
    } else if (!layout.BoxOf(*object, box)) {
        why = path + " has no place on the screen";
    } else {
        return button;
    }
    return nullptr;
}

}  // namespace

// "Level/Group9/Walker" splits at the first slash into root "Level" and child path
// "Group9/Walker"; without a slash the root itself is the answer.
engine::GameObject* ObjectAtPath(engine::World& world, const std::string& path) {
    const size_t slash = path.find('/');
    engine::GameObject* root = world.Find(path.substr(0, slash));
    engine::GameObject* object =
        !root ? nullptr : slash == std::string::npos ? root : root->FindChild(path.substr(slash + 1));
    return object && !object->IsBeingDestroyed() ? object : nullptr;
}

engine::Button* ReachableButton(engine::World& world, const std::string& path, glm::ivec2 screen,
                                std::string& why, glm::vec2* centre) {
    const engine::CanvasLayout layout(screen);
    engine::UiBox box;
    engine::Button* button = PressableButtonAt(world, path, layout, box, why);
    if (!button) return nullptr;
    const glm::vec2 middle = box.min + box.size * 0.5f;
    engine::WidgetDrawOrder order;
    if (engine::UiPointer::ButtonAt(world, layout, middle, order) != button) {
        why = path + " is covered by another widget";
        return nullptr;
    }
    // The hit test works in layout units, the caller in pixels: a middle of (200, 70) at scale 1.5
    // becomes (300, 105).
    if (centre) *centre = middle * layout.Scale();
    return button;
}

}  // namespace app
