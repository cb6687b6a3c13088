#pragma once

#include <epoxy/gl.h>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

// The sun's depth picture of a square area around a focus point. Its frame moves in whole texels
// so that shadow edges stand still while the focus slides.
class ShadowMap {
public:
    ~ShadowMap();

    // Makes or remakes the depth texture; false when the context cannot render into it.
    bool Resize(int size);
    int Size() const { return size_; }

    // Aims the sun's view at `focus`, covering `radius` metres either side of it. Casters up
    // to `reach` metres above the focus along the light still cast.
    void Fit(const glm::vec3& focus, const glm::vec3& sunDirection, float radius, float reach);
    const glm::mat4& LightViewProjection() const { return viewProjection_; }
    // From world space straight to the map's texture coordinates and depth, 0 to 1.
    glm::mat4 TextureMatrix() const;
    float TexelMetres() const;

    void BeginDrawing();
    GLuint Texture() const { return texture_; }

private:
    GLuint texture_ = 0, framebuffer_ = 0;
    int size_ = 0;
    float radius_ = 1.0f;
    glm::mat4 viewProjection_{1.0f};
};

}  // namespace engine
