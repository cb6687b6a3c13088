/*
 * Opens an offscreen window with a renderer and turns a world into pixels or a PNG file. The
 * window comes first because the renderer needs its GL context. CaptureTo goes through Capture,
 * which draws before reading back, so each picture is fresh.
 */
#include "app/offscreen_renderer.h"

#include "engine/platform/sdl_window.h"
#include "engine/render/renderer.h"
#include "engine/ui/interface_draw.h"

namespace app {

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::Open(engine::Trace& trace, std::string& error,
                                                           glm::ivec2 size) {
    engine::WindowOptions options;
    options.size = size;
    options.offscreen = true;
    // The constructor is private, out of make_unique's reach. An early return below destroys the
    // half-built view.
    std::unique_ptr<OffscreenRenderer> view(new OffscreenRenderer());
    view->window_ = engine::SdlWindow::Open(options, error);
    if (!view->window_) return nullptr;
    view->renderer_ = engine::Renderer::Create(trace, error);
    if (!view->renderer_) return nullptr;
    // Taken from the window, not from the request; drawing and reading back must use the same
    // size.
    view->size_ = view->window_->DrawableSize();
    return view;
}

OffscreenRenderer::~OffscreenRenderer() {
    // The renderer's GL objects go while their context still exists.
    renderer_.reset();
    window_.reset();
}

void OffscreenRenderer::Draw(const engine::World& world) {
    engine::DrawInterface(world, size_, widgetOrder_, interface_);
    renderer_->Render(world, size_, interface_);
}

std::vector<uint8_t> OffscreenRenderer::Capture(const engine::World& world) {
    Draw(world);
    return engine::Renderer::ReadPixels(size_);
}

bool OffscreenRenderer::CaptureTo(const engine::World& world, const std::filesystem::path& file,
                                  std::string& error) {
    return engine::WritePng(file, size_, Capture(world), error);
}

}  // namespace app
