/*
 * Gives the menu panels one place for null checks: an unset reference or an absent component ends
 * in no action, false or a null result. Image and label setters each go through a single lookup,
 * ImageOf or LabelOf, so a change to how a component is found belongs there.
 */
#include "game/menus/menu_panels.h"

#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

namespace game::menus {

void Show(const engine::ObjectRef& object, bool shown) {
    Show(object.Get(), shown);
}

void Show(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

bool IsShown(const engine::GameObject* object) {
    return object && object->ActiveSelf();
}

engine::GameObject* EntryAt(const std::vector<engine::ObjectRef>& list, int32_t index) {
    // An index in range still gives null when its slot is unset, so callers need one test for both
    // cases.
    return index >= 0 && static_cast<size_t>(index) < list.size()
               ? list[static_cast<size_t>(index)].Get()
               : nullptr;
}

void Send(const engine::ObjectRef& object, const engine::MessageName& message) {
    if (object) object->SendMessage(message);
}

engine::Image* ImageOf(const engine::ObjectRef& object) {
    return object ? object->GetComponent<engine::Image>() : nullptr;
}

void SetImageShown(const engine::ObjectRef& object, bool shown) {
    // Unlike Show, this leaves the object active, so its children and other components carry on.
    if (auto* image = ImageOf(object)) image->SetEnabled(shown);
}

void Tint(const engine::ObjectRef& object, const glm::vec4& color) {
    if (auto* image = ImageOf(object)) image->SetColor(color);
}

engine::Label* LabelOf(const engine::ObjectRef& object) {
    if (!object) return nullptr;
    // A label on the object itself wins; one below it is used only when the object has none.
    if (auto* own = object->GetComponent<engine::Label>()) return own;
    return object->GetComponentInChildren<engine::Label>(true);
}

void SetText(const engine::ObjectRef& object, std::string text) {
    if (auto* label = LabelOf(object)) label->SetText(std::move(text));
}

engine::ObjectRef FindCarrierOf(const engine::World& world, std::string_view className) {
    engine::GameObject* found = world.FindFirst([&](engine::GameObject& object) {
        // An object being destroyed can still turn up in the search, and a reference to it would
        // soon be dead, so it is passed over.
        return !object.IsBeingDestroyed() && object.GetComponent(className) != nullptr;
    });
    return found ? found->Ref() : engine::ObjectRef();
}

}  // namespace game::menus
