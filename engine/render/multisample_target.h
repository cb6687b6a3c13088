#pragma once

#include <epoxy/gl.h>

#include <glm/vec2.hpp>

namespace engine {

// An offscreen colour and depth target with several samples per pixel, resolved into the
// window's framebuffer. The window's own buffer stays single-sampled, so switching the sample
// count is a setting, not a new window.
class MultisampleTarget {
public:
    ~MultisampleTarget();

    // The most samples the context allows, at most `wanted`; 0 when it allows none or draws
    // on the processor.
    static int SamplesFor(int wanted);

    // Makes the target fit; false when the context cannot render into it.
    bool Prepare(glm::ivec2 size, int samples);
    GLuint Framebuffer() const { return framebuffer_; }
    // Copies the resolved picture into framebuffer 0 and binds that.
    void Resolve() const;

private:
    void Release();

    GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0;
    glm::ivec2 size_{0};
    int samples_ = 0;
};

}  // namespace engine
