#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <optional>
#include <string>

namespace app {

class GameSession;
class Presentation;

// The frame loop with a window: real time while the window has the focus, the game clock
// standing still while it has not, until the window closes or `seconds` of play have passed.
// `shown` runs after each frame the game played is shown.
void PlayInWindow(GameSession& game, Presentation& presentation, std::optional<double> seconds,
                  const std::function<void()>& shown = {});

// Runs `seconds` of fixed headless frames (at least one, so the scene has started), then draws
// the world offscreen at `size` pixels and writes the picture. The exit code: 0 when the file
// was written.
int WriteScreenshot(GameSession& game, const std::string& file, std::optional<double> seconds,
                    glm::ivec2 size);

}  // namespace app
