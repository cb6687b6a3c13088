#pragma once

#include "engine/core/slot_map.h"

namespace engine {

class Component;
class GameObject;

// What references consult to learn whether their target still exists.
struct Liveness {
    SlotMap<GameObject*> objects;
    SlotMap<Component*> components;

    GameObject* Object(Handle h) const {
        GameObject* const* object = objects.Get(h);
        return object != nullptr ? *object : nullptr;
    }
    Component* ComponentAt(Handle h) const {
        Component* const* component = components.Get(h);
        return component != nullptr ? *component : nullptr;
    }
};

}  // namespace engine
