#pragma once

#include <glm/vec2.hpp>

#include "engine/render/ui_draw_list.h"

namespace engine {

class World;
class WidgetDrawOrder;

// Fills `out` with what the interface shows on a framebuffer of that size: every widget in draw
// order, then the world's UiOverlay above them all. `order` is the caller's, kept between frames.
void DrawInterface(const World& world, glm::ivec2 framebuffer, WidgetDrawOrder& order, UiDrawList& out);

}  // namespace engine
