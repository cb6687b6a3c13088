/*
 * Keeps a list of carried items. After each frame it drops those that are destroyed, or active and
 * outside the box, then takes in new active children of the containers, and last fires the
 * bindings once per item dropped. The handles of dropped items stay in gone_, which bars them from
 * being watched again.
 */
#include "engine/physics/contents_watch.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

void ContentsWatch::Describe(ClassInfo<ContentsWatch>& c) {
    c.Field("containers", &ContentsWatch::containers_)
        .Field("center", &ContentsWatch::center_)
        .Field("size", &ContentsWatch::size_)
        .Field("onItemLeft", &ContentsWatch::onItemLeft_);
}

bool ContentsWatch::Inside(const GameObject& item) const {
    // Tested in this object's space, so the box turns with the carrier. A size of 2 accepts
    // offsets up to 1 either way, the edge included.
    const glm::vec3 offset = glm::abs(Owner().InverseTransformPoint(item.Position()) - center_);
    const glm::vec3 half = glm::abs(size_) * 0.5f;
    return offset.x <= half.x && offset.y <= half.y && offset.z <= half.z;
}

// After the frame's updates, so that the physics of the frame has placed every item.
void ContentsWatch::OnAfterFrame() {
    size_t left = 0;
    for (auto it = watched_.begin(); it != watched_.end();) {
        const GameObject* item = it->Get();
        const bool lost = item == nullptr || (item->ActiveInHierarchy() && !Inside(*item));
        if (!lost) {
            ++it;
            continue;
        }
        if (item) Log().Write(Owner().Name() + ": " + item->Name() + " has left");
        // The handle comes from the reference, since the item itself may already be destroyed.
        gone_.push_back(it->GetHandle());
        it = watched_.erase(it);
        ++left;
    }
    for (const ObjectRef& container : containers_) {
        if (!container) continue;
        for (size_t i = 0; i < container->ChildCount(); ++i) {
            GameObject* item = container->Child(i);
            if (!item->ActiveInHierarchy()) continue;
            const Handle handle = item->Ref().GetHandle();
            const auto same = [&](const auto& other) { return other == handle; };
            if (std::any_of(gone_.begin(), gone_.end(), same)) continue;
            // A new child is added without a box test; one already outside is found lost on the
            // next pass.
            if (std::none_of(watched_.begin(), watched_.end(),
                             [&](const ObjectRef& ref) { return ref.GetHandle() == handle; }))
                watched_.push_back(item->Ref());
        }
    }
    // Bindings may hide or destroy this watch, so they fire last.
    World& world = GetWorld();
    for (size_t i = 0; i < left; ++i) FireAll(world, onItemLeft_);
}

}  // namespace engine
