#include "engine/render/camera_view.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/screen_frame.h"

namespace engine {

Frustum::Frustum(const glm::mat4& m) {
    // Rows of the matrix, combined as in Gribb and Hartmann's plane extraction.
    auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    planes_ = {row(3) + row(0), row(3) - row(0), row(3) + row(1),
               row(3) - row(1), row(3) + row(2), row(3) - row(2)};
    for (glm::vec4& plane : planes_) plane /= glm::length(glm::vec3(plane));
}

bool Frustum::Intersects(const glm::vec3& centre, float radius) const {
    for (const glm::vec4& plane : planes_)
        if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius) return false;
    return true;
}

bool CameraView::Project(const glm::vec3& world, glm::vec2& pixel, glm::ivec2 framebuffer) const {
    const glm::vec4 clip = ViewProjection() * glm::vec4(world, 1.0f);
    if (clip.w <= 0.0f) return false;
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    const glm::vec2 fromBottom =
        glm::vec2(viewport.x, viewport.y) + (ndc * 0.5f + 0.5f) * glm::vec2(viewport.z, viewport.w);
    pixel = {fromBottom.x, float(framebuffer.y) - fromBottom.y};
    return true;
}

namespace {

// The camera's part of the picture as left, top, right and bottom in pixels from the screen's
// top-left corner, kept within the picture.
glm::vec4 ViewportPixels(const Camera& camera, const ScreenFrame& frame) {
    const glm::vec2 origin(frame.Origin()), picture(frame.Size());
    glm::vec2 min, max;
    if (camera.InCanvas()) {
        const glm::vec4 box = camera.CanvasViewport();
        const glm::vec2 size(box.z, box.w), anchor = camera.CanvasAnchor();
        min = frame.ToScreen(anchor * frame.CanvasSize() + glm::vec2(box) - anchor * size);
        max = min + size * frame.CanvasScale();
    } else {
        const glm::vec4 rect = glm::clamp(camera.Viewport(), glm::vec4(0.0f), glm::vec4(1.0f));
        min = origin + glm::vec2(rect.x, 1.0f - rect.y - rect.w) * picture;
        max = origin + glm::vec2(rect.x + rect.z, 1.0f - rect.y) * picture;
    }
    min = glm::clamp(min, origin, origin + picture);
    max = glm::clamp(max, origin, origin + picture);
    return {min, max};
}

}  // namespace

bool MakeCameraView(const Camera& camera, glm::ivec2 framebuffer, CameraView& out) {
    const glm::vec4 edges = ViewportPixels(camera, ScreenFrame(framebuffer));
    const int x0 = int(std::lround(edges.x)), x1 = int(std::lround(edges.z));
    // GL counts rows from the bottom.
    const int y0 = framebuffer.y - int(std::lround(edges.w));
    const int y1 = framebuffer.y - int(std::lround(edges.y));
    if (x1 <= x0 || y1 <= y0) return false;
    const GameObject& object = camera.Owner();
    out.camera = &camera;
    out.viewport = {x0, y0, x1 - x0, y1 - y0};
    out.eye = object.Position();
    out.view = glm::lookAtLH(out.eye, out.eye + object.Forward(), object.Up());
    // A field of view outside (0, 180) has no picture; keep it drawable rather than singular.
    const float fov = std::clamp(camera.FieldOfView(), 1.0f, 179.0f);
    out.projection = glm::perspectiveLH_NO(glm::radians(fov), float(x1 - x0) / float(y1 - y0),
                                           CameraView::kNear, CameraView::kFar);
    return true;
}

void CameraViews(const World& world, glm::ivec2 framebuffer, std::vector<CameraView>& views) {
    views.clear();
    world.ForEachObject([&](GameObject& object) {
        if (!object.ActiveInHierarchy() || object.IsBeingDestroyed()) return;
        for (const Camera* camera : object.GetComponents<Camera>()) {
            CameraView view;
            if (camera->IsEnabled() && MakeCameraView(*camera, framebuffer, view))
                views.push_back(view);
        }
    });
    // A scene has a camera or two: an insertion sort keeps ties in order and, unlike a stable
    // sort, needs no buffer.
    for (size_t i = 1; i < views.size(); ++i)
        for (size_t j = i; j > 0 && views[j].camera->Depth() < views[j - 1].camera->Depth(); --j)
            std::swap(views[j], views[j - 1]);
}

}  // namespace engine
