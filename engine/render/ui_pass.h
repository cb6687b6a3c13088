#pragma once

#include <epoxy/gl.h>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/font_atlas.h"
#include "engine/render/gl_program.h"

namespace engine {

class CanvasLayout;
class GameObject;
class UiOverlay;
class Trace;
class World;
struct RenderStats;
struct UiBox;

// The interface over the 3D view: every widget with a UiRect, in draw order, as one batch of
// quads. Sprites share one atlas and text another, so a whole screen of widgets is one draw.
// The world's UiOverlay, when it has one, goes in the same batch above every widget.
class UiPass {
public:
    // False, with the reason, when the shaders do not build. A missing font is only a trace line:
    // widgets still draw, text does not.
    bool Init(Trace& trace, std::string& error);
    ~UiPass();

    void Draw(const World& world, glm::ivec2 framebuffer, RenderStats& stats);

private:
    struct Vertex {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec4 color;
        float text;  // 1: the alpha comes from the font atlas
    };
    struct SpriteUv {
        glm::vec2 min, max;
    };

    void BuildSpriteAtlas();
    void AddQuad(const UiBox& screen, const SpriteUv& uv, const glm::vec4& color, float text);
    void AddWidget(const GameObject& object, const CanvasLayout& layout);
    void AddText(const GameObject& object, const UiBox& screen, float scale);
    void AddTextLine(std::string_view text, const UiBox& screen, float pixels,
                     std::string_view alignment, const glm::vec4& color);
    void AddOverlay(const UiOverlay& overlay, const CanvasLayout& layout);
    const SpriteUv& UvOf(const std::string& sprite) const;

    GlProgram program_;
    GLuint vao_ = 0, vbo_ = 0, spriteTexture_ = 0, fontTexture_ = 0;
    std::map<std::string, SpriteUv, std::less<>> sprites_;
    std::optional<FontAtlas> font_;
    std::vector<Vertex> vertices_;
};

}  // namespace engine
