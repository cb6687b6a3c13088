/*
 * Keeps a list of objects per tag, with each object storing its own position in tagSlot_, so
 * Remove needs no search. The tag must not change between Add and Remove, since both find the list
 * through it.
 */
#include "engine/core/tag_index.h"

#include "engine/core/game_object.h"

namespace engine {

bool TagIndex::Indexes(std::string_view tag) { return tag != GameObject::kUntagged; }

void TagIndex::Add(GameObject& object) {
    if (!Indexes(object.tag_)) return;
    auto it = holders_.find(std::string_view(object.tag_));
    if (it == holders_.end()) it = holders_.emplace(object.tag_, std::vector<GameObject*>()).first;
    object.tagSlot_ = it->second.size();
    it->second.push_back(&object);
}

void TagIndex::Remove(GameObject& object) {
    if (!Indexes(object.tag_)) return;
    const auto it = holders_.find(std::string_view(object.tag_));
    std::vector<GameObject*>& holders = it->second;
    // The last holder takes the leaver's place, so a teardown of many holders stays linear.
    GameObject* last = holders.back();
    // With holders A, B, C, removing A gives C, B and sets C's slot to 0.
    holders[object.tagSlot_] = last;
    last->tagSlot_ = object.tagSlot_;
    holders.pop_back();
    if (holders.empty()) holders_.erase(it);
}

std::span<GameObject* const> TagIndex::Holders(std::string_view tag) const {
    const auto it = holders_.find(tag);
    if (it == holders_.end()) return {};
    return it->second;
}

}  // namespace engine
