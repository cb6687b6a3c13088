#pragma once

namespace engine {
class Registry;
}

namespace app {

// Every component class scenes may name: the platform's and the game's.
void RegisterAllComponents(engine::Registry& registry);

}  // namespace app
