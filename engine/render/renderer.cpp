#include "engine/render/renderer.h"

#include <stb_image_write.h>

#include <algorithm>

#include "engine/assets/render_settings.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/screen_frame.h"

namespace engine {

std::unique_ptr<Renderer> Renderer::Create(Trace& trace, std::string& error, GraphicsQuality quality) {
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is needed, the context offers " +
                std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10);
        return nullptr;
    }
    std::unique_ptr<Renderer> renderer(new Renderer());
    if (!renderer->scene_.Init(quality, error) || !renderer->kept_.Init(error) ||
        !renderer->ui_.Init(trace, error))
        return nullptr;
    renderer->SetQuality(quality);
    return renderer;
}

void Renderer::SetQuality(GraphicsQuality quality) {
    scene_.SetQuality(quality);
    kept_.Forget();
    samples_ = MultisampleTarget::SamplesFor(ProfileOf(quality).msaaSamples);
}

namespace {

// Around the picture on a screen narrower than it.
constexpr glm::vec3 kBars{0.0f, 0.0f, 0.0f};

// Shadows follow the player's view: the main camera's, or the first view's when another camera
// hides it or there is none.
const CameraView* FocusOf(const World& world, const std::vector<CameraView>& views) {
    const Camera* main = MainCamera(world);
    for (const CameraView& view : views)
        if (view.camera == main) return &view;
    return views.empty() ? nullptr : &views.front();
}

// Every view paints each pixel of its viewport (the sky fills what its meshes leave open), so a
// view that a later one covers entirely never shows: an opening shot or a photo camera over the
// main camera costs one view, not two.
void DropCovered(std::vector<CameraView>& views) {
    auto covers = [](const glm::ivec4& outer, const glm::ivec4& inner) {
        return outer.x <= inner.x && outer.y <= inner.y && outer.x + outer.z >= inner.x + inner.z &&
               outer.y + outer.w >= inner.y + inner.w;
    };
    // In place: a view is kept at an index no later than its own, and only later ones are read.
    size_t shown = 0;
    for (size_t i = 0; i < views.size(); ++i) {
        const bool hidden = std::any_of(views.begin() + std::ptrdiff_t(i) + 1, views.end(),
                                        [&](const CameraView& later) {
                                            return covers(later.viewport, views[i].viewport);
                                        });
        if (!hidden) views[shown++] = views[i];
    }
    views.resize(shown);
}

}  // namespace

void Renderer::Render(const World& world, glm::ivec2 framebuffer, const UiDrawList& interface) {
    stats_ = {};
    const RenderSettings* settings = world.Service<RenderSettings>();
    const Sky& sky =
        settings != nullptr && settings->sky.IsSet() ? FindSky(settings->sky.Name()) : DefaultSky();
    CameraViews(world, framebuffer, views_);
    DropCovered(views_);
    scene_.Prepare(world, sky, FocusOf(world, views_), stats_);
    kept_.Prepare(scene_, world, sky, views_, stats_);

    const bool multisampled = samples_ > 0 && multisample_.Prepare(framebuffer, samples_);
    const GLuint target = multisampled ? multisample_.Framebuffer() : 0;
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, framebuffer.x, framebuffer.y);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    const ScreenFrame frame(framebuffer);
    if (frame.HasBars()) {
        glClearColor(kBars.r, kBars.g, kBars.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        glScissor(frame.Origin().x, framebuffer.y - frame.Origin().y - frame.Size().y,
                  frame.Size().x, frame.Size().y);
    }
    glClearColor(sky.horizon.r, sky.horizon.g, sky.horizon.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    for (const CameraView& view : views_) {
        if (view.camera->KeepFrames() > 0)
            kept_.Draw(scene_, world, sky, view, target, stats_);
        else
            scene_.Draw(world, sky, view, target, stats_);
    }
    if (multisampled) multisample_.Resolve();
    glViewport(0, 0, framebuffer.x, framebuffer.y);
    ui_.Draw(interface, framebuffer, stats_);
}

std::vector<uint8_t> Renderer::ReadPixels(glm::ivec2 framebuffer) {
    const size_t row = size_t(std::max(framebuffer.x, 0)) * 4;
    const size_t rows = size_t(std::max(framebuffer.y, 0));
    std::vector<uint8_t> bottomUp(row * rows), topDown(row * rows);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, framebuffer.x, framebuffer.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    for (size_t y = 0; y < rows; ++y)
        std::copy_n(&bottomUp[(rows - 1 - y) * row], row, &topDown[y * row]);
    return topDown;
}

bool WritePng(const std::filesystem::path& file, glm::ivec2 size, const std::vector<uint8_t>& rgba,
              std::string& error) {
    if (size.x <= 0 || size.y <= 0 || rgba.size() != size_t(size.x) * size_t(size.y) * 4) {
        error = "no picture to write";
        return false;
    }
    // A frame is opaque: its alpha says nothing and only makes the file larger.
    std::vector<uint8_t> rgb(size_t(size.x) * size_t(size.y) * 3);
    for (size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 3) std::copy_n(&rgba[i], 3, &rgb[j]);
    stbi_write_png_compression_level = 9;
    if (stbi_write_png(file.string().c_str(), size.x, size.y, 3, rgb.data(), size.x * 3) == 0) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace engine
