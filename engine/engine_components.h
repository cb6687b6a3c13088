#pragma once

namespace engine {

class Registry;

// The one list of the platform's own component classes that scenes author (widgets, audio,
// renderers, colliders, bodies, cameras).
void RegisterEngineComponents(Registry& registry);

}  // namespace engine
