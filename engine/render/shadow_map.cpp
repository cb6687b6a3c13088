#include "engine/render/shadow_map.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

ShadowMap::~ShadowMap() {
    if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
    if (texture_ != 0) glDeleteTextures(1, &texture_);
}

bool ShadowMap::Resize(int size) {
    if (size == size_ && texture_ != 0) return true;
    if (texture_ == 0) glGenTextures(1, &texture_);
    if (framebuffer_ == 0) glGenFramebuffers(1, &framebuffer_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // Linear filtering of a comparison texture gives a 2 by 2 percentage-closer filter for free.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Beyond the map everything is lit: the border is as far as depth goes.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const float farthest[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, farthest);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    size_ = complete ? size : 0;
    return complete;
}

void ShadowMap::Fit(const glm::vec3& focus, const glm::vec3& sunDirection, float radius,
                    float reach) {
    radius_ = radius;
    const glm::vec3 light = glm::normalize(sunDirection);
    const glm::vec3 up = std::abs(light.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 view = glm::lookAtLH(glm::vec3(0.0f), light, up);
    // Snap the focus to the texel grid in the light's frame.
    const float texel = 2.0f * radius / float(size_ > 0 ? size_ : 1);
    glm::vec3 centre = glm::vec3(view * glm::vec4(focus, 1.0f));
    centre.x = std::floor(centre.x / texel) * texel;
    centre.y = std::floor(centre.y / texel) * texel;
    const glm::mat4 projection = glm::orthoLH_NO(centre.x - radius, centre.x + radius,
                                                 centre.y - radius, centre.y + radius,
                                                 centre.z - reach, centre.z + radius);
    viewProjection_ = projection * view;
}

glm::mat4 ShadowMap::TextureMatrix() const {
    const glm::mat4 bias = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) *
                           glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    return bias * viewProjection_;
}

float ShadowMap::TexelMetres() const {
    return 2.0f * radius_ / float(size_ > 0 ? size_ : 1);
}

void ShadowMap::BeginDrawing() {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size_, size_);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

}  // namespace engine
