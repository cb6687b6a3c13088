/*
 * Forwards reads and writes to the session's settings store.
 */
#include "game/core/prefs.h"

#include "engine/store/settings_store.h"
#include "game/core/session_services.h"

namespace game {

// Store throws std::logic_error when the world has none. The reference is kept, so a Prefs must
// not outlive the store.
Prefs::Prefs(const engine::World& world) : store_(Store(world)) {}

int32_t Prefs::Get(std::string_view key) const {
    return store_.Get(key);
}

void Prefs::Set(std::string_view key, int32_t value) const {
    store_.Set(key, value);
}

}  // namespace game
