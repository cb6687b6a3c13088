#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class GameObject;

// The objects holding each tag, so that a search by tag reads the few holders instead of
// walking a scene of thousands: a search that finds nothing costs nothing. The default tag,
// which nearly every object keeps, is left out: a walk meets one of its holders at once, and
// indexing it would cost every object made.
class TagIndex {
public:
    // Under the object's tag; it must not be held already.
    void Add(GameObject& object);
    // From under the object's tag, which must be the one it was added under.
    void Remove(GameObject& object);
    // Whether the tag's holders are kept here.
    static bool Indexes(std::string_view tag);
    // Every object added under `tag`, active or not, in no particular order.
    std::span<GameObject* const> Holders(std::string_view tag) const;

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, std::vector<GameObject*>, Hash, std::equal_to<>> holders_;
};

}  // namespace engine
