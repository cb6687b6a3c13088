#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/ui_draw_list.h"
#include "engine/ui/canvas_layout.h"

namespace engine {
class Renderer;
class SdlWindow;
class Trace;
class World;
}  // namespace engine

namespace app {

// A hidden window on SDL's offscreen driver with a renderer, for pictures of a world without a
// display: `rickshaw --screenshot`, the scenario step `screenshot` and the rendering tests.
class OffscreenRenderer {
public:
    static constexpr glm::ivec2 kDefaultSize{1280, 720};

    // Null, with the reason in `error`, when no GL context can be had.
    static std::unique_ptr<OffscreenRenderer> Open(engine::Trace& trace, std::string& error,
                                                   glm::ivec2 size = kDefaultSize);
    ~OffscreenRenderer();

    glm::ivec2 Size() const { return size_; }
    // Draws the world as it is now, interface included, into the offscreen framebuffer.
    void Draw(const engine::World& world);
    // Draws the world as it is now and returns the picture, RGBA rows from the top.
    std::vector<uint8_t> Capture(const engine::World& world);
    // Draws the world and writes the picture as PNG; false, with the reason, when it cannot.
    bool CaptureTo(const engine::World& world, const std::filesystem::path& file,
                   std::string& error);
    engine::Renderer& GetRenderer() { return *renderer_; }

private:
    OffscreenRenderer() = default;

    std::unique_ptr<engine::SdlWindow> window_;
    std::unique_ptr<engine::Renderer> renderer_;
    glm::ivec2 size_{0};
    engine::WidgetDrawOrder widgetOrder_;
    engine::UiDrawList interface_;
};

}  // namespace app
