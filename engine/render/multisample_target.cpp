/*
 * Owns an offscreen framebuffer with multisampled colour and depth, and resolves the colour into
 * the window's framebuffer. Prepare comes first and rebuilds only when the size or sample count
 * changes; the caller then binds Framebuffer(), draws and calls Resolve. The GL calls, the
 * destructor's included, need the context current.
 */
#include "engine/render/multisample_target.h"

#include <algorithm>

#include "engine/render/gl_capabilities.h"

namespace engine {

MultisampleTarget::~MultisampleTarget() {
    Release();
}

int MultisampleTarget::SamplesFor(int wanted) {
    // On llvmpipe 4x (and 2x alike) cost two and a half times the rest of the frame.
    if (IsSoftwareRasteriser()) return 0;
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    const int samples = std::min(wanted, int(most));
    // One sample smooths nothing, so it is reported as 0, like no support.
    return samples > 1 ? samples : 0;
}

// Ids go back to 0, so a second call deletes nothing and the next Prepare builds afresh.
void MultisampleTarget::Release() {
    if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
    if (colour_ != 0) glDeleteRenderbuffers(1, &colour_);
    if (depth_ != 0) glDeleteRenderbuffers(1, &depth_);
    framebuffer_ = colour_ = depth_ = 0;
    size_ = {0, 0};
    samples_ = 0;
}

bool MultisampleTarget::Prepare(glm::ivec2 size, int samples) {
    if (framebuffer_ != 0 && size == size_ && samples == samples_) return true;
    Release();
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x,
                                     size.y);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // A rebuild leaves framebuffer 0 bound and an unchanged target binds nothing, so drawing needs
    // its own bind.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Release();
        return false;
    }
    size_ = size;
    samples_ = samples;
    return true;
}

void MultisampleTarget::Resolve() const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Both rectangles match because a multisampled blit can't scale. Depth isn't copied.
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine
