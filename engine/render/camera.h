#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/class_info.h"

namespace engine {

class World;

// A view into the world from its object's transform. Several cameras may share the screen:
// each draws into its viewport, lower depth first.
class Camera : public Component {
public:
    static void Describe(ClassInfo<Camera>& c);

    // Vertical, in degrees.
    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    // x, y, width and height as fractions of the picture (the screen inside any bars), from its
    // bottom-left corner.
    const glm::vec4& Viewport() const { return viewport_; }
    void SetViewport(const glm::vec4& viewport) { viewport_ = viewport; }
    // A viewport kept in the interface's canvas instead, so that it stays under the widgets
    // framed around it on every screen shape: x, y, width and height in canvas units, placed as a
    // widget is, from the anchor (a point of the canvas, [0, 0] its top-left corner) to the same
    // point of the box. Used in place of the fractions when its size is not zero.
    const glm::vec4& CanvasViewport() const { return canvasViewport_; }
    glm::vec2 CanvasAnchor() const { return canvasAnchor_; }
    bool InCanvas() const { return canvasViewport_.z > 0.0f && canvasViewport_.w > 0.0f; }
    void SetCanvasViewport(const glm::vec4& box, glm::vec2 anchor = glm::vec2(0.0f)) {
        canvasViewport_ = box;
        canvasAnchor_ = anchor;
    }
    float Depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }
    // A map view from high above turns the distance fog off, or the ground would fade away.
    bool HasFog() const { return fog_; }
    // A map view also draws the marks that exist only for maps (MeshRenderer mapOnly).
    bool ShowsMapMarks() const { return showsMapMarks_; }
    void SetShowsMapMarks(bool shows) { showsMapMarks_ = shows; }
    // A camera that looks at much the same place for many frames (a map from above) may keep
    // its picture of what stands still and draw it again only every `KeepFrames` frames, or
    // sooner once it has moved `KeepMetres` from where it drew it or a kept mesh has moved; in
    // between the picture is shifted and turned for the camera's movement, and what moves is
    // drawn live over it. 0 draws everything afresh each frame.
    int KeepFrames() const { return keepFrames_; }
    float KeepMetres() const { return keepMetres_; }
    void SetKeepPicture(int frames, float metres) {
        keepFrames_ = frames;
        keepMetres_ = metres;
    }

private:
    float fieldOfView_ = 60.0f;
    glm::vec4 viewport_{0.0f, 0.0f, 1.0f, 1.0f};
    glm::vec4 canvasViewport_{0.0f};
    glm::vec2 canvasAnchor_{0.0f};
    float depth_ = 0.0f;
    bool fog_ = true;
    bool showsMapMarks_ = false;
    int32_t keepFrames_ = 0;
    float keepMetres_ = 2.0f;
};

// The camera the player looks through, for whatever needs one point of view (taps, the sound
// listener): the enabled camera of the object tagged "MainCamera", else the first enabled camera
// on an object active in the hierarchy, else none.
const Camera* MainCamera(const World& world);

}  // namespace engine
