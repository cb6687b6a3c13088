#pragma once

#include <epoxy/gl.h>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace engine {

// The sun's depth picture of a square area around a focus point, in two layers: the scenery,
// which stays still and is drawn again only when the area moves or the scenery changes, and
// the live map, the scenery's picture with whatever moves drawn over it every frame. The
// area moves in steps of whole texels, so that shadow edges stand still while the focus
// slides and the scenery's picture keeps for as long as the focus stays within a step.
class ShadowMap {
public:
    ~ShadowMap();

    // Makes or remakes both depth textures; false when the context cannot render into them.
    bool Resize(int size);
    int Size() const { return size_; }

    // Aims the sun's view at `focus`, covering `radius` metres either side of it. Casters up
    // to `reach` metres above the focus along the light still cast.
    void Fit(const glm::vec3& focus, const glm::vec3& sunDirection, float radius, float reach);
    const glm::mat4& LightViewProjection() const { return viewProjection_; }
    // From world space straight to the map's texture coordinates and depth, 0 to 1.
    glm::mat4 TextureMatrix() const;
    float TexelMetres() const;
    // The texels (x, y, width, height) a sphere may darken, within the map.
    glm::ivec4 Footprint(const glm::vec3& centre, float radius) const;

    // Clears the scenery's picture and binds it for drawing.
    void BeginScenery();
    // How the live map starts a frame: empty, as the scenery's picture, or as it was with the
    // scenery's picture copied back only where the last frame drew over it.
    enum class Start { Clear, Scenery, Mended };
    // Binds the live map for drawing; `dirty` rectangles are what Mended copies back.
    void BeginDrawing(Start start, const std::vector<glm::ivec4>& dirty);
    GLuint Texture() const { return live_.texture; }

    // Texels the area moves by at a time: a few metres, so that a focus moving at driving speed
    // keeps the scenery's picture for a dozen frames or more.
    static constexpr int kStepTexels = 64;

private:
    struct Target {
        GLuint texture = 0, framebuffer = 0;
        bool Make(int size);
        void Free();
    };
    Target live_, scenery_;
    int size_ = 0;
    float radius_ = 1.0f;
    glm::mat4 viewProjection_{1.0f};
};

}  // namespace engine
