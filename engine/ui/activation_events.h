#pragma once

#include <vector>

#include "engine/core/binding.h"
#include "engine/core/class_info.h"

namespace engine {

// Bindings fired each time the object is shown (the component enabled on an active object), as a
// button fires its own on a press: a panel that refreshes what it shows whenever it opens says so
// in the scene.
class ActivationEvents : public Component {
public:
    static void Describe(ClassInfo<ActivationEvents>& c);

    void OnEnable() override;

    std::vector<Binding> onEnable;
};

}  // namespace engine
