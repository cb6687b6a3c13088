#pragma once

#include <epoxy/gl.h>

namespace engine {

// A new 2D texture, left bound, with one level and edges clamped: pictures drawn by the renderer
// and atlases are sampled inside their bounds only, so repeating would bleed the far edge in.
// `pixels` may be null for a texture that is drawn into.
GLuint MakeClampedTexture(GLint internalFormat, int width, int height, GLenum layout, GLenum type,
                          GLint filter, const void* pixels);

}  // namespace engine
