#pragma once

#include <cstdint>
#include <string_view>

namespace engine {
class SettingsStore;
class World;
}  // namespace engine

namespace game {

// The player's settings and progress as game code reads and writes them: whole numbers under
// the keys of settings_keys.h, a key never written reading 0, kept in the session's store.
class Prefs {
public:
    explicit Prefs(const engine::World& world);

    int32_t Get(std::string_view key) const;
    bool IsSet(std::string_view key) const { return Get(key) != 0; }
    void Set(std::string_view key, int32_t value) const;

private:
    engine::SettingsStore& store_;
};

}  // namespace game
