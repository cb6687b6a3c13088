#include "engine/render/kept_pictures.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/camera.h"
#include "engine/render/gl_texture.h"

namespace engine {

namespace {

// A mesh joins the picture once it has kept its look this many frames: a vehicle that stands
// still for a frame or two between physics steps stays live instead of being drawn in and out.
constexpr uint64_t kStillFrames = 10;
// The picture reaches this much past the corners of the view, turned any way, so that the
// camera may drift before the picture runs out.
constexpr float kReach = 1.1f;
// Pixels of the picture per pixel of the view: shown turned and shifted by fractions of a
// pixel, a picture at the view's own density blurs one-pixel lines (kerbs, lane marks) to half
// their contrast.
constexpr float kDensity = 1.5f;
constexpr int kLargestPicture = 2048;
constexpr GLint kColourUnit = 0, kSunUnit = 1, kDepthUnit = 2, kShadowUnit = 3;

const char* kShowVertex = R"(#version 330 core
out vec2 ndc;
void main() {
    // One triangle over the whole viewport.
    ndc = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    gl_Position = vec4(ndc, 0.0, 1.0);
}
)";

// Each pixel's ray of the view as it is now meets the ground below the picture's eye, at the
// height the picture's own depth gives at its centre; where the picture saw that point is the
// pixel's colour in shade, and the sun is added where this frame's shadow map sees the point
// the picture shows there. (Pictures are read here and not in the vertex shader: a software
// renderer runs vertex shaders ahead of the rasteriser that may still be drawing the picture.)
const char* kShowFragment = R"(#version 330 core
in vec2 ndc;
uniform mat4 viewToWorld;
uniform mat4 viewToPicture;
uniform mat4 pictureToWorld;
uniform mat4 pictureToLight;
uniform sampler2D picture;
uniform sampler2D pictureSun;
uniform sampler2D pictureDepth;
uniform sampler2DShadow shadowMap;
out vec4 fragment;
void main() {
    vec4 below = pictureToWorld * vec4(0.0, 0.0, texture(pictureDepth, vec2(0.5)).r * 2.0 - 1.0, 1.0);
    float ground = below.y / below.w;
    // The view's depth at which the ray meets the ground.
    vec4 height = vec4(viewToWorld[0][1], viewToWorld[1][1], viewToWorld[2][1], viewToWorld[3][1]) -
                  ground * vec4(viewToWorld[0][3], viewToWorld[1][3], viewToWorld[2][3], viewToWorld[3][3]);
    float depth = -(height.x * ndc.x + height.y * ndc.y + height.w) /
                  (abs(height.z) > 1e-9 ? height.z : 1e-9);
    vec4 seen = viewToPicture * vec4(ndc, depth, 1.0);
    vec2 uv = seen.xy / seen.w * 0.5 + 0.5;
    vec4 inMap = pictureToLight * vec4(uv * 2.0 - 1.0, texture(pictureDepth, uv).r * 2.0 - 1.0, 1.0);
    float lit = texture(shadowMap, vec3(inMap.xy / inMap.w, min(inMap.z / inMap.w, 1.0)));
    fragment = vec4(texture(picture, uv).rgb + 2.0 * lit * texture(pictureSun, uv).rgb, 1.0);
}
)";

}  // namespace

KeptPictures::Picture::~Picture() {
    if (framebuffer != 0) glDeleteFramebuffers(1, &framebuffer);
    if (colour != 0) glDeleteTextures(1, &colour);
    if (sun != 0) glDeleteTextures(1, &sun);
    if (depth != 0) glDeleteTextures(1, &depth);
}

bool KeptPictures::Init(std::string& error) {
    if (!program_.Build(kShowVertex, kShowFragment, error)) return false;
    glUseProgram(program_.Id());
    glUniform1i(program_.Uniform("picture"), kColourUnit);
    glUniform1i(program_.Uniform("pictureSun"), kSunUnit);
    glUniform1i(program_.Uniform("pictureDepth"), kDepthUnit);
    glUniform1i(program_.Uniform("shadowMap"), kShadowUnit);
    glUseProgram(0);
    glGenVertexArrays(1, &emptyVao_);
    return true;
}

KeptPictures::~KeptPictures() {
    pictures_.clear();
    if (emptyVao_ != 0) glDeleteVertexArrays(1, &emptyVao_);
}

void KeptPictures::Forget() {
    for (const std::unique_ptr<Picture>& picture : pictures_) picture->size = 0;
}

KeptPictures::Picture* KeptPictures::PictureOf(const CameraView& view) {
    for (const std::unique_ptr<Picture>& picture : pictures_)
        if (picture->camera == view.camera) return picture.get();
    return nullptr;
}

void KeptPictures::Prepare(ScenePass& scene, const World& world, const Sky& sky,
                           const std::vector<CameraView>& views, RenderStats& stats) {
    ++frame_;
    for (const CameraView& view : views) {
        if (view.camera->KeepFrames() <= 0) continue;
        Picture* picture = PictureOf(view);
        if (picture == nullptr) {
            picture = pictures_.emplace_back(std::make_unique<Picture>()).get();
            picture->camera = view.camera;
        }
        picture->usedIn = frame_;
        if (Stale(*picture, scene, view)) Redraw(*picture, scene, world, sky, view, stats);
        picture->live.assign(frameTracks_.size(), 1);
        for (size_t i = 0; i < frameTracks_.size(); ++i)
            if (frameTracks_[i] != nullptr && frameTracks_[i]->kept) picture->live[i] = 0;
    }
    std::erase_if(pictures_, [&](const std::unique_ptr<Picture>& p) { return p->usedIn != frame_; });
}

void KeptPictures::Draw(ScenePass& scene, const World& world, const Sky& sky,
                        const CameraView& view, GLuint framebuffer, RenderStats& stats) {
    const Picture* picture = PictureOf(view);
    if (picture == nullptr || picture->size == 0) {
        scene.Draw(world, sky, view, framebuffer, stats);
        return;
    }
    Show(*picture, scene, view, framebuffer);
    scene.Draw(world, sky, view, framebuffer, stats, {&picture->live, false, true});
}

bool KeptPictures::Stale(Picture& picture, const ScenePass& scene, const CameraView& view) {
    const Camera& camera = *view.camera;
    bool stale = picture.size == 0 ||
                 frame_ - picture.drawnIn >= uint64_t(std::max(camera.KeepFrames(), 1)) ||
                 glm::distance(view.eye, picture.drawn.eye) > camera.KeepMetres() ||
                 picture.fieldOfView != camera.FieldOfView() ||
                 picture.viewportSize != glm::ivec2(view.viewport.z, view.viewport.w);
    frameTracks_.assign(scene.GatheredCount(), nullptr);
    size_t keptSeen = 0;
    for (size_t i = 0; i < frameTracks_.size(); ++i) {
        const ScenePass::Identity identity = scene.IdentityOf(i);
        // Marks on a map stand for something far away and follow the player: always live.
        if (identity.mapOnly) continue;
        auto [it, added] = picture.tracks.try_emplace(identity.source);
        Track& track = it->second;
        if (added || track.look != identity.look) {
            // A kept mesh that moved would show twice: where the picture has it and live.
            stale = stale || track.kept;
            track = {identity.look, frame_, frame_, false};
        }
        // One that came to rest goes into the picture rather than stay live.
        stale = stale || (!track.kept && frame_ - track.stillSince >= kStillFrames);
        track.seen = frame_;
        if (track.kept) ++keptSeen;
        frameTracks_[i] = &track;
    }
    // One gone (destroyed, hidden) would still show in the picture.
    return stale || keptSeen != picture.keptCount;
}

void KeptPictures::Redraw(Picture& picture, ScenePass& scene, const World& world, const Sky& sky,
                          const CameraView& view, RenderStats& stats) {
    kept_.assign(frameTracks_.size(), 0);
    picture.keptCount = 0;
    for (size_t i = 0; i < frameTracks_.size(); ++i) {
        Track* track = frameTracks_[i];
        if (track == nullptr) continue;
        track->kept = frame_ - track->stillSince >= kStillFrames;
        if (track->kept) {
            kept_[i] = 1;
            ++picture.keptCount;
        }
    }
    std::erase_if(picture.tracks, [&](const auto& entry) { return entry.second.seen != frame_; });

    // A square over the view's corners turned any way, at the view's own pixel density.
    const float halfHeight = 1.0f / view.projection[1][1];
    const float aspect = float(view.viewport.z) / float(view.viewport.w);
    const float half = halfHeight * std::sqrt(1.0f + aspect * aspect) * kReach;
    const int size = std::clamp(
        int(std::ceil(float(view.viewport.w) * kDensity * half / halfHeight)), 16, kLargestPicture);
    if (picture.size != size || picture.framebuffer == 0) {
        if (picture.framebuffer == 0) glGenFramebuffers(1, &picture.framebuffer);
        for (GLuint* texture : {&picture.colour, &picture.sun, &picture.depth})
            if (*texture != 0) glDeleteTextures(1, texture);
        picture.colour =
            MakeClampedTexture(GL_RGBA8, size, size, GL_RGBA, GL_UNSIGNED_BYTE, GL_LINEAR, nullptr);
        picture.sun =
            MakeClampedTexture(GL_RGBA8, size, size, GL_RGBA, GL_UNSIGNED_BYTE, GL_LINEAR, nullptr);
        picture.depth = MakeClampedTexture(GL_DEPTH_COMPONENT24, size, size, GL_DEPTH_COMPONENT,
                                           GL_UNSIGNED_INT, GL_NEAREST, nullptr);
        glBindFramebuffer(GL_FRAMEBUFFER, picture.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture.colour,
                               0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, picture.sun, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, picture.depth, 0);
        const GLenum both[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
        glDrawBuffers(2, both);
    }
    // Where only the sky shows, the sun adds nothing.
    glBindFramebuffer(GL_FRAMEBUFFER, picture.framebuffer);
    glDisable(GL_SCISSOR_TEST);
    const GLfloat nothing[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    glClearBufferfv(GL_COLOR, 1, nothing);
    CameraView wide = view;
    wide.viewport = {0, 0, size, size};
    wide.projection = glm::perspectiveLH_NO(2.0f * std::atan(half), 1.0f, CameraView::kNear,
                                            CameraView::kFar);
    scene.Draw(world, sky, wide, picture.framebuffer, stats, {&kept_, true, false, true});
    picture.size = size;
    picture.drawn = wide;
    picture.drawnIn = frame_;
    picture.fieldOfView = view.camera->FieldOfView();
    picture.viewportSize = {view.viewport.z, view.viewport.w};
    ++redraws_;
}

void KeptPictures::Show(const Picture& picture, const ScenePass& scene, const CameraView& view,
                        GLuint framebuffer) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    const glm::ivec4& vp = view.viewport;
    glViewport(vp.x, vp.y, vp.z, vp.w);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(program_.Id());
    const glm::mat4 pictureViewProjection = picture.drawn.ViewProjection();
    const glm::mat4 viewToWorld = glm::inverse(view.ViewProjection());
    glUniformMatrix4fv(program_.Uniform("viewToWorld"), 1, GL_FALSE, glm::value_ptr(viewToWorld));
    glUniformMatrix4fv(program_.Uniform("viewToPicture"), 1, GL_FALSE,
                       glm::value_ptr(pictureViewProjection * viewToWorld));
    glUniformMatrix4fv(program_.Uniform("pictureToWorld"), 1, GL_FALSE,
                       glm::value_ptr(glm::inverse(pictureViewProjection)));
    glUniformMatrix4fv(program_.Uniform("pictureToLight"), 1, GL_FALSE,
                       glm::value_ptr(scene.ShadowTextureMatrix() *
                                      glm::inverse(pictureViewProjection)));
    glActiveTexture(GL_TEXTURE0 + kColourUnit);
    glBindTexture(GL_TEXTURE_2D, picture.colour);
    glActiveTexture(GL_TEXTURE0 + kSunUnit);
    glBindTexture(GL_TEXTURE_2D, picture.sun);
    glActiveTexture(GL_TEXTURE0 + kDepthUnit);
    glBindTexture(GL_TEXTURE_2D, picture.depth);
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, scene.ShadowTexture());
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace engine
