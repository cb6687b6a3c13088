/*
 * Keeps two square depth textures of equal size and the one light matrix used to draw into and
 * read from them. Resize has to succeed before Fit, because Fit's snapping step depends on the
 * map's size, and a change of size calls for another Fit. BeginScenery is needed only when the
 * still layer has gone stale; BeginDrawing then starts each frame's live map from that layer or
 * from nothing. Both leave their framebuffer and viewport set for the caller's draw calls, and
 * everything here needs a current GL context.
 */
#include "engine/render/shadow_map.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

ShadowMap::~ShadowMap() {
    live_.Free();
    scenery_.Free();
}

void ShadowMap::Target::Free() {
    if (framebuffer != 0) glDeleteFramebuffers(1, &framebuffer);
    if (texture != 0) glDeleteTextures(1, &texture);
    framebuffer = texture = 0;
}

// Existing GL names are reused, so a remake gives the textures new storage under the same ids.
// Framebuffer 0 is bound on return.
bool ShadowMap::Target::Make(int size) {
    if (texture == 0) glGenTextures(1, &texture);
    if (framebuffer == 0) glGenFramebuffers(1, &framebuffer);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Sixteen bits step a few millimetres through the depth the sun's map spans, far finer than
    // its texels; a software renderer keeps the map in our memory, and 24 bits take 32 there.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_SHORT, nullptr);
    // Linear filtering of a comparison texture gives a 2 by 2 percentage-closer filter for free.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Beyond the map everything is lit: the border is as far as depth goes.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const float farthest[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, farthest);
    // A lookup returns the result of comparing, not the depth: 1 where the reference is at or
    // before the stored depth, so lit. The border's depth of 1 passes every reference up to 1.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    // There is no colour attachment, and desktop GL may call the framebuffer incomplete while its
    // draw or read buffer still names one.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

bool ShadowMap::Resize(int size) {
    if (size == size_ && live_.texture != 0) return true;
    const bool complete = live_.Make(size) && scenery_.Make(size);
    // A failure records size 0, so asking again for the same size tries again instead of returning
    // early.
    size_ = complete ? size : 0;
    return complete;
}

void ShadowMap::Fit(const glm::vec3& focus, const glm::vec3& sunDirection, float radius,
                    float reach) {
    radius_ = radius;
    const glm::vec3 light = glm::normalize(sunDirection);
    // lookAt takes a cross product with up, which vanishes when the light is parallel to it.
    // Within about 8 degrees of vertical, z serves as up instead.
    const glm::vec3 up = std::abs(light.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // With the eye at the world's origin the view is a pure rotation, so the snapping grid stays
    // put in the world while the sun's direction holds.
    const glm::mat4 view = glm::lookAtLH(glm::vec3(0.0f), light, up);
    // Snap the focus to a grid of whole steps of texels in the light's frame.
    const float step = float(kStepTexels) * TexelMetres();
    glm::vec3 centre = glm::vec3(view * glm::vec4(focus, 1.0f));
    centre.x = std::floor(centre.x / step) * step;
    centre.y = std::floor(centre.y / step) * step;
    // Depth is snapped too: a sliding near plane would change every stored depth and spoil the
    // kept scenery.
    centre.z = std::floor(centre.z / step) * step;
    const glm::mat4 projection = glm::orthoLH_NO(centre.x - radius, centre.x + radius,
                                                 centre.y - radius, centre.y + radius,
                                                 centre.z - reach, centre.z + radius);
    viewProjection_ = projection * view;
}

glm::mat4 ShadowMap::TextureMatrix() const {
    // The scale applies first, then the shift: -1 becomes -0.5, then 0.
    const glm::mat4 bias = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) *
                           glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    return bias * viewProjection_;
}

float ShadowMap::TexelMetres() const {
    // Before a successful Resize the size is 0, and dividing by 1 keeps the result finite.
    return 2.0f * radius_ / float(size_ > 0 ? size_ : 1);
}

glm::ivec4 ShadowMap::Footprint(const glm::vec3& centre, float radius) const {
    // The projection is orthographic, so w stays 1 and needs no divide.
    const glm::vec4 clip = viewProjection_ * glm::vec4(centre, 1.0f);
    const float texels = float(size_);
    const float x = (clip.x * 0.5f + 0.5f) * texels, y = (clip.y * 0.5f + 0.5f) * texels;
    // A texel more each way for the filtered reads and the rounding of the raster.
    const float reach = radius / TexelMetres() + 1.0f;
    // With a radius of 32 and 1024 texels, a 1 m sphere at the centre reaches 17 texels and gives
    // 495 to 529. Off the map both ends clamp to the same edge, leaving an empty rectangle that
    // BeginDrawing skips.
    const int x0 = int(std::clamp(std::floor(x - reach), 0.0f, texels));
    const int y0 = int(std::clamp(std::floor(y - reach), 0.0f, texels));
    const int x1 = int(std::clamp(std::ceil(x + reach), 0.0f, texels));
    const int y1 = int(std::clamp(std::ceil(y + reach), 0.0f, texels));
    return {x0, y0, x1 - x0, y1 - y0};
}

void ShadowMap::BeginScenery() {
    glBindFramebuffer(GL_FRAMEBUFFER, scenery_.framebuffer);
    glViewport(0, 0, size_, size_);
    // glClear obeys the scissor and the depth mask, so state left by earlier drawing could keep
    // old depths alive.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::BeginDrawing(Start start, const std::vector<glm::ivec4>& dirty) {
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    if (start == Start::Clear) {
        glBindFramebuffer(GL_FRAMEBUFFER, live_.framebuffer);
        glViewport(0, 0, size_, size_);
        glClear(GL_DEPTH_BUFFER_BIT);
        return;
    }
    // A depth blit needs matching formats and GL_NEAREST; both targets come from the same Make.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scenery_.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, live_.framebuffer);
    if (start == Start::Scenery)
        glBlitFramebuffer(0, 0, size_, size_, 0, 0, size_, size_, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    else
        for (const glm::ivec4& r : dirty)
            if (r.z > 0 && r.w > 0)
                glBlitFramebuffer(r.x, r.y, r.x + r.z, r.y + r.w, r.x, r.y, r.x + r.z, r.y + r.w,
                                  GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    // Binds reading and drawing together again, so the scenery is no longer the read framebuffer.
    glBindFramebuffer(GL_FRAMEBUFFER, live_.framebuffer);
    glViewport(0, 0, size_, size_);
}

}  // namespace engine
