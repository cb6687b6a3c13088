/*
 * Allocates level 0 of a texture and sets how it is sampled.
 */
#include "engine/render/gl_texture.h"

namespace engine {

GLuint MakeClampedTexture(GLint internalFormat, int width, int height, GLenum layout, GLenum type,
                          GLint filter, const void* pixels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, layout, type, pixels);
    // GL's default minifying filter expects mipmaps, which would leave this one-level texture
    // incomplete. `filter` also serves magnification, so it must be GL_NEAREST or GL_LINEAR.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

}  // namespace engine
