#pragma once

#include <vector>

#include "engine/core/binding.h"
#include "engine/core/class_info.h"

namespace engine {

// Runs its `onStart` bindings once, `delay` seconds of game time after its first frame (at
// once in that frame when 0): for a set-up step that must come after the scene's own, such as
// a controller's operation that reads what the controller's start chose. Components' first
// frames run in scene order, so this goes after the objects (and the components of its own
// object) that come before it.
class CallOnStart : public Component {
public:
    static void Describe(ClassInfo<CallOnStart>& c);

    void OnFirstFrame() override;
    void Fire();

private:
    float delay_ = 0.0f;
    std::vector<Binding> onStart_;
};

}  // namespace engine
