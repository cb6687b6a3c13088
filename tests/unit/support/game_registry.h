#pragma once

#include "engine/core/registry.h"
#include "engine/engine_components.h"
#include "game/game_components.h"

namespace testsupport {

// Every component class the shipped game registers, built once per test binary: worlds keep a
// reference to their registry, and resolved message names follow one registry for the whole run.
inline const engine::Registry& GameRegistry() {
    static const engine::Registry registry = [] {
        engine::Registry r;
        engine::RegisterEngineComponents(r);
        game::RegisterGameComponents(r);
        return r;
    }();
    return registry;
}

}  // namespace testsupport
