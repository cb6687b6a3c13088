/*
 * Folds the state a game is in into one 64-bit number and can write that number as text. The
 * object trees go in first, from each root down, then the stored settings, then the trace lines.
 * All of it passes through one running hash, so the order of the steps counts as much as the
 * values: reordering them changes the number for the same state.
 */
#include "app/replay/state_hash.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "app/game_session.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/store/settings_store.h"

namespace app {

namespace {

// FNV-1a: simple, and the same on every machine for the same bytes.
class Hasher {
public:
    void Bytes(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) value_ = (value_ ^ bytes[i]) * 0x100000001b3ull;
    }
    // The closing zero byte keeps neighbouring texts apart. Without it "ab" then "c" would feed
    // the same bytes as "a" then "bc".
    void Text(std::string_view text) {
        Bytes(text.data(), text.size());
        Bytes("\0", 1);
    }
    // Takes the value's bytes as they lie in memory, so it suits types without padding or
    // pointers; those would make equal values hash differently.
    template <class T>
    void Plain(const T& value) {
        Bytes(&value, sizeof value);
    }
    uint64_t Value() const { return value_; }

private:
    uint64_t value_ = 0xcbf29ce484222325ull;
};

void HashTree(const engine::GameObject& object, Hasher& hash) {
    hash.Text(object.Name());
    hash.Plain(object.ActiveSelf());
    const glm::vec3 position = object.Position();
    const glm::quat rotation = object.Rotation();
    hash.Plain(position);
    hash.Plain(rotation);
    hash.Plain(object.LocalScale());
    // The count fixes the tree's shape: a child and a sibling with the same names and transforms
    // would otherwise hash alike.
    hash.Plain(object.Children().size());
    for (const engine::GameObject* child : object.Children()) HashTree(*child, hash);
}

}  // namespace

uint64_t StateHash(GameSession& game) {
    Hasher hash;
    for (const engine::GameObject* root : game.World().Roots()) HashTree(*root, hash);
    for (const auto& [key, value] : game.Store().Values()) {
        hash.Text(key);
        hash.Plain(value);
    }
    for (const std::string& line : game.World().Log().Lines()) hash.Text(line);
    return hash.Value();
}

std::string HashText(uint64_t hash) {
    // Sixteen hex digits and the closing zero. Padding keeps the width fixed: 255 becomes
    // 00000000000000ff.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace app
