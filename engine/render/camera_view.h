#pragma once

#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace engine {

class Camera;
class World;

// The six planes of a view volume; a sphere is outside when it lies wholly behind one of them.
class Frustum {
public:
    explicit Frustum(const glm::mat4& viewProjection);
    bool Intersects(const glm::vec3& centre, float radius) const;

private:
    std::array<glm::vec4, 6> planes_;
};

// What one camera draws into: its viewport in framebuffer pixels (from the bottom-left, as GL
// counts) and its matrices. The world is left-handed (+X right, +Y up, +Z forward), and so is
// the view: a camera looks along its object's +Z with +X to the right of the picture.
struct CameraView {
    static constexpr float kNear = 0.3f;
    static constexpr float kFar = 1000.0f;

    const Camera* camera = nullptr;
    glm::ivec4 viewport{0};
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 eye{0.0f};

    glm::mat4 ViewProjection() const { return projection * view; }
    // Where a world point lands in framebuffer pixels from the top-left, as pictures are read;
    // false when it is behind the camera.
    bool Project(const glm::vec3& world, glm::vec2& pixel, glm::ivec2 framebuffer) const;
};

// The view of one camera over a framebuffer of the given size; none when its viewport is empty.
bool MakeCameraView(const Camera& camera, glm::ivec2 framebuffer, CameraView& out);
// The cameras that draw this frame (enabled, on objects active in the hierarchy), lowest depth
// first; ties keep hierarchy order. Fills `out`, which the renderer keeps from frame to frame.
void CameraViews(const World& world, glm::ivec2 framebuffer, std::vector<CameraView>& out);

}  // namespace engine
