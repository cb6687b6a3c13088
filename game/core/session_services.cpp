/*
 * Looks up the services a game session cannot run without and turns an absent one into an
 * exception that names it. Scenes and Store share the Required template, while
 * MissingSessionService makes the same lookups without throwing.
 */
#include "game/core/session_services.h"

#include <stdexcept>

#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/settings_store.h"

namespace game {

namespace {

// `name` serves the message alone; the lookup goes by the type T. The reference belongs to the
// world, so callers must not delete it.
template <class T>
T& Required(const engine::World& world, const char* name) {
    T* service = world.Service<T>();
    if (service == nullptr)
        throw std::logic_error(std::string("this world has no ") + name +
                               ": it was built without the services of a game session");
    return *service;
}

}  // namespace

engine::SceneManager& Scenes(const engine::World& world) {
    return Required<engine::SceneManager>(world, "scene manager");
}

engine::SettingsStore& Store(const engine::World& world) {
    return Required<engine::SettingsStore>(world, "settings store");
}

// The scene manager is tested first, so a world lacking both services reports "scene manager". A
// service added to the accessors above needs its own test here.
std::string MissingSessionService(const engine::World& world) {
    if (world.Service<engine::SceneManager>() == nullptr) return "scene manager";
    if (world.Service<engine::SettingsStore>() == nullptr) return "settings store";
    return "";
}

}  // namespace game
