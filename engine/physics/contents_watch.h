#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/binding.h"
#include "engine/core/class_info.h"

namespace engine {

// Notices things falling out of a carrier, such as cargo off a vehicle's bed: the children of
// each of `containers` count as the carried items while they are active, and `onItemLeft` fires
// once for each item whose middle leaves the box `center`/`size` (in this object's own space)
// or that is destroyed while it counts. An item that has left never counts again, even if it
// lands back inside; an item hidden by the game is not lost, only not watched.
class ContentsWatch : public Component {
public:
    static void Describe(ClassInfo<ContentsWatch>& c);

    void OnAfterFrame() override;

private:
    bool Inside(const GameObject& item) const;

    std::vector<ObjectRef> containers_;
    glm::vec3 center_{0.0f};
    glm::vec3 size_{1.0f};
    std::vector<Binding> onItemLeft_;

    std::vector<ObjectRef> watched_;  // the items carried so far and not lost yet
    std::vector<Handle> gone_;
};

}  // namespace engine
