#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/graphics_quality.h"
#include "engine/render/kept_pictures.h"
#include "engine/render/multisample_target.h"
#include "engine/render/scene_pass.h"
#include "engine/render/ui_pass.h"

namespace engine {

class Trace;
class World;

// Draws a world into the current GL framebuffer: each camera's sky and meshes, then the
// interface. A service of windowed and screenshot runs only; components never need it.
class Renderer {
public:
    // Null, with the reason, when the GL context cannot run our shaders. A GL 3.3 context must
    // be current. Starting at the quality the frames will be drawn at spares building what
    // another quality alone uses.
    static std::unique_ptr<Renderer> Create(Trace& trace, std::string& error,
                                            GraphicsQuality quality = GraphicsQuality::High);

    // One frame at the framebuffer's size in pixels: the world seen by its cameras, then
    // `interface` over it. Without a camera the frame shows the sky's horizon colour.
    void Render(const World& world, glm::ivec2 framebuffer, const UiDrawList& interface);
    const RenderStats& LastFrame() const { return stats_; }
    // Frames so far that drew a kept camera picture afresh (Camera::KeepFrames).
    uint64_t KeptPictureRedraws() const { return kept_.Redraws(); }
    // Meshes copied to the GPU so far, and how many it holds now (ScenePass::Uploads).
    uint64_t MeshUploads() const { return scene_.Uploads(); }
    size_t ResidentMeshes() const { return scene_.ResidentMeshes(); }

    // Takes effect from the next frame: shadow map size and softness, multisampling, draw
    // distance, texture filtering and the number of drops. A new renderer draws at High.
    void SetQuality(GraphicsQuality quality);
    GraphicsQuality Quality() const { return scene_.Quality(); }
    // The quality's draw distance times `scale`, for measuring what a longer view costs.
    void SetDrawDistanceScale(float scale) {
        scene_.SetDrawDistanceScale(scale);
        kept_.Forget();
    }
    // Samples per pixel of the 3D view this frame; 0 without multisampling.
    int Multisampling() const { return samples_; }

    // The framebuffer as RGBA rows from the top, as pictures are stored.
    static std::vector<uint8_t> ReadPixels(glm::ivec2 framebuffer);

private:
    Renderer() = default;

    std::vector<CameraView> views_;  // this frame's, kept for their room
    ScenePass scene_;
    KeptPictures kept_;
    UiPass ui_;
    MultisampleTarget multisample_;
    int samples_ = 0;
    RenderStats stats_;
};

// Writes RGBA rows from the top as a PNG file; false, with the reason, when it cannot.
bool WritePng(const std::filesystem::path& file, glm::ivec2 size, const std::vector<uint8_t>& rgba,
              std::string& error);

}  // namespace engine
