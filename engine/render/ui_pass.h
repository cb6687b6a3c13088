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
#include "engine/render/ui_draw_list.h"

namespace engine {

class Trace;
struct RenderStats;

// The interface over the 3D view: a frame's draw list as one batch of quads. Sprites share one
// atlas and text another, so a whole screen of widgets is one draw.
class UiPass {
public:
    // False, with the reason, when the shaders do not build. A missing font is only a trace line:
    // widgets still draw, text does not.
    bool Init(Trace& trace, std::string& error);
    ~UiPass();

    void Draw(const UiDrawList& list, glm::ivec2 framebuffer, RenderStats& stats);

private:
    enum class Fill : int { Sprite, Text, Panel };
    struct Vertex {
        glm::vec2 position;
        glm::vec2 uv;  // into an atlas, or for a panel the offset from its centre in pixels
        glm::vec4 color;
        glm::vec4 panel;  // half width, half height, corner radius, edge softness (pixels)
    };
    // Consecutive quads of one fill, drawn in one call by the program for its kind.
    struct Run {
        Fill fill;
        GLint first;
        GLsizei count;
    };
    struct SpriteUv {
        glm::vec2 min, max;
    };
    // A line of text as the font lays it out, kept while it is drawn: a label is laid out again
    // only when its text or size changes. A new line takes the room of the one drawn longest
    // ago, so in steady play there are as many as a frame draws and none is made anew.
    struct LaidOutLine {
        std::string text;
        float pixels = 0.0f;
        float width = 0.0f;
        std::vector<FontAtlas::Quad> quads;
        uint64_t drawnIn = 0;  // the last frame that drew it
    };

    void BuildSpriteAtlas();
    void AddQuad(const UiBox& screen, const SpriteUv& uv, const glm::vec4& color, Fill fill);
    // Two triangles over the four corners, clockwise from the top-left.
    void AddCorners(const Vertex (&corners)[4], Fill fill);
    // A rounded box of half size `half` round `centre`, its edge blurred over `softness` pixels.
    void AddRounded(glm::vec2 centre, glm::vec2 half, float radius, float softness,
                    const glm::vec4& color);
    const LaidOutLine& LineOf(std::string_view text, float pixels);
    void AddLine(const UiText& run, std::string_view text, float pixels, const UiBox& box);
    void AddTextRun(TextAlignment alignment, UiBox box, const LaidOutLine& line, glm::vec2 offset,
                    const glm::vec4& color);
    void Add(const UiFill& fill);
    void Add(const UiSprite& sprite);
    void Add(const UiText& run);
    void Add(const UiPanel& panel);
    const SpriteUv& UvOf(std::string_view sprite) const;

    GlProgram coverageProgram_, panelProgram_;
    GLuint vao_ = 0, vbo_ = 0, spriteTexture_ = 0, fontTexture_ = 0;
    std::map<std::string, SpriteUv, std::less<>> sprites_;
    std::optional<FontAtlas> font_;
    std::vector<LaidOutLine> lines_;
    uint64_t frame_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<Run> runs_;
};

}  // namespace engine
