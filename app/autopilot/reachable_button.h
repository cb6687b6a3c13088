#pragma once

#include <glm/vec2.hpp>
#include <string>

namespace engine {
class Button;
class GameObject;
class World;
}  // namespace engine

namespace app {

// The live object at `path` ("Level/Group9/Walker"), from a root of the world; null if none.
engine::GameObject* ObjectAtPath(engine::World& world, const std::string& path);

// The button at `path` ("Canvas/Panel/Button"), when a pointer at its centre on a screen of
// `screen` pixels would press it: shown, enabled, on the screen and covered by no other widget.
// Otherwise null, and `why` says what stands in the way. `centre` gets the point to press.
engine::Button* ReachableButton(engine::World& world, const std::string& path, glm::ivec2 screen,
                                std::string& why, glm::vec2* centre = nullptr);

}  // namespace app
