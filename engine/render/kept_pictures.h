#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/camera_view.h"
#include "engine/render/gl_program.h"
#include "engine/render/scene_pass.h"

namespace engine {

class World;
struct Sky;

// The pictures of cameras that keep theirs between frames (Camera::KeepFrames). A kept picture
// holds what stood still when it was drawn, seen from where the camera was then, over a square
// wide enough for any turn of the camera, as its colour in shade and what the sun adds; each
// frame shows it reprojected onto the ground below for where the camera is now, with this
// frame's shadows laid on, and draws what moves or changed since live over it, so nothing that
// moves ever lags, not even a shadow. Seen from high above, a few metres of movement shift tall
// things by less than a pixel, which is how far the picture may go stale.
class KeptPictures {
public:
    // False, with the reason, when the shaders do not build.
    bool Init(std::string& error);
    ~KeptPictures();

    // Once a frame, after the scene pass gathered the frame's meshes and before any view is
    // drawn: redraws the pictures that went stale, so that the software rasteriser has them
    // done by the time they are shown, and drops those of cameras no longer drawn.
    void Prepare(ScenePass& scene, const World& world, const Sky& sky,
                 const std::vector<CameraView>& views, RenderStats& stats);
    // `view` (of a camera that keeps its picture) into `framebuffer`: its picture, and what
    // moves over it.
    void Draw(ScenePass& scene, const World& world, const Sky& sky, const CameraView& view,
              GLuint framebuffer, RenderStats& stats);
    // Every picture is drawn afresh at its next use (the look of the world changed).
    void Forget();

    // How many of the frames so far redrew a kept picture, for tests and measurements.
    uint64_t Redraws() const { return redraws_; }

private:
    // What a kept picture knows of one mesh renderer.
    struct Track {
        uint64_t look = 0;
        uint64_t stillSince = 0;  // the frame its look last changed, or it first showed
        uint64_t seen = 0;        // the last frame it was gathered in
        bool kept = false;        // in the picture as it looks now
    };
    struct Picture {
        Picture() = default;
        Picture(const Picture&) = delete;
        Picture& operator=(const Picture&) = delete;
        ~Picture();

        const void* camera = nullptr;
        GLuint framebuffer = 0, colour = 0, sun = 0, depth = 0;
        int size = 0;  // pixels a side; 0 before its first drawing
        CameraView drawn;  // as the picture was drawn
        float fieldOfView = 0.0f;
        glm::ivec2 viewportSize{0};
        uint64_t drawnIn = 0;
        uint64_t usedIn = 0;
        size_t keptCount = 0;
        std::unordered_map<const void*, Track> tracks;
        std::vector<uint8_t> live;  // per gathered mesh this frame: drawn over the picture
    };

    Picture* PictureOf(const CameraView& view);
    // True when what it keeps no longer matches the world or the camera went too far.
    bool Stale(Picture& picture, const ScenePass& scene, const CameraView& view);
    void Redraw(Picture& picture, ScenePass& scene, const World& world, const Sky& sky,
                const CameraView& view, RenderStats& stats);
    void Show(const Picture& picture, const ScenePass& scene, const CameraView& view,
              GLuint framebuffer);

    GlProgram program_;
    GLuint emptyVao_ = 0;
    std::vector<std::unique_ptr<Picture>> pictures_;
    std::vector<Track*> frameTracks_;  // per gathered mesh this frame; null for map marks
    std::vector<uint8_t> kept_;
    uint64_t frame_ = 0;
    uint64_t redraws_ = 0;
};

}  // namespace engine
