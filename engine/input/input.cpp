#include "engine/input/input.h"

namespace engine {

float Input::Axis(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

void Input::SetAxis(std::string name, float value) { axes_[std::move(name)] = value; }

}  // namespace engine
