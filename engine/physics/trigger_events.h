#pragma once

#include <string>
#include <vector>

#include "engine/core/binding.h"
#include "engine/core/class_info.h"

namespace engine {

// Bindings fired each time a body tagged `tag` (any body while `tag` is empty) enters the
// object's trigger volume: a scene wires a zone to whatever should happen there, such as a
// level failing when the player falls off the edge of the world.
class TriggerEvents : public Component {
public:
    static void Describe(ClassInfo<TriggerEvents>& c);

    void OnTriggerEnter(GameObject& other) override;

    std::string tag;
    std::vector<Binding> onEnter;
};

}  // namespace engine
