/*
 * Turns a frame's list of interface items into quads and draws them over the scene. Init builds
 * two shader programs, the vertex buffer and the sprite and font atlases, and has to succeed
 * before Draw. Draw sends each item to the Add overload for its type; these end in AddCorners,
 * which appends vertices and extends the last run or opens a new one. The vertices are uploaded
 * together and the runs drawn in list order, which keeps later items on top. Laid-out text
 * outlives the frame in lines_, aged by frame_.
 */
#include "engine/render/ui_pass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <variant>

#include "engine/core/trace.h"
#include "engine/render/gl_texture.h"
#include "engine/render/scene_pass.h"
#include "engine/render/sprite_library.h"

namespace engine {

namespace {

constexpr size_t kLineRoom = 48;  // characters

const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
layout(location = 3) in vec4 panel;
uniform mat4 projection;
out vec2 atlasUv;
out vec4 tint;
flat out vec4 shape;
void main() {
    atlasUv = uv;
    tint = color;
    shape = panel;
    gl_Position = projection * vec4(position, 0.0, 1.0);
}
)";

// Sprites and glyphs (coverage read from their atlas) and rounded panels (coverage worked out)
// each have a program, drawing the runs of their quads: a software renderer runs every side of
// a branch for every pixel, and panels, which have no picture to read, cover most of a screen's
// interface.
const char* kUiFragment = R"(
in vec2 atlasUv;
in vec4 tint;
flat in vec4 shape;
uniform sampler2D atlas;
out vec4 fragment;
void main() {
#ifdef PANEL
    // Distance to the rounded box's edge, negative inside: smooth corners at any size.
    vec2 q = abs(atlasUv) - shape.xy + shape.z;
    float outside = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - shape.z;
    fragment = vec4(tint.rgb, tint.a * clamp(0.5 - outside / shape.w, 0.0, 1.0));
#else
    fragment = vec4(tint.rgb, tint.a * texture(atlas, atlasUv).r);
#endif
}
)";

// Atlases hold one byte a texel, rows not padded to four.
GLuint MakeAtlasTexture(int width, int height, const void* pixels) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    return MakeClampedTexture(GL_R8, width, height, GL_RED, GL_UNSIGNED_BYTE, GL_LINEAR, pixels);
}

}  // namespace

bool UiPass::Init(Trace& trace, std::string& error) {
    // GLSL wants #version ahead of everything but comments and blank space, so the shared fragment
    // source has no version line of its own and each variant gets one here, with PANEL defined
    // right after it.
    const std::string coverage = std::string("#version 330 core\n") + kUiFragment;
    const std::string panel = std::string("#version 330 core\n#define PANEL\n") + kUiFragment;
    if (!coverageProgram_.Build(kUiVertex, coverage.c_str(), error) ||
        !panelProgram_.Build(kUiVertex, panel.c_str(), error))
        return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    // glVertexAttribPointer stores the buffer bound at the time of the call in the bound vertex
    // array, so both must be bound before the attributes are described.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto stride = GLsizei(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, panel)));
    glBindVertexArray(0);
    BuildSpriteAtlas();
    // A screen's widgets alternate between fills a few dozen times.
    runs_.reserve(64);

    std::string fontError;
    font_ = FontAtlas::Load(FontAtlas::kDefaultFont, fontError);
    if (font_)
        fontTexture_ =
            MakeAtlasTexture(font_->AtlasWidth(), font_->AtlasHeight(), font_->Pixels().data());
    else
        trace.Write("ui: " + fontError + "; labels are not drawn");
    return true;
}

UiPass::~UiPass() {
    if (vbo_ != 0) glDeleteBuffers(1, &vbo_);
    if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
    if (spriteTexture_ != 0) glDeleteTextures(1, &spriteTexture_);
    if (fontTexture_ != 0) glDeleteTextures(1, &fontTexture_);
}

void UiPass::BuildSpriteAtlas() {
    // Rows of kColumns cells, so the atlas stays square-ish and well inside any texture size
    // limit; each sprite keeps a one-pixel border so that filtering never reaches its neighbour.
    constexpr int kColumns = 8;
    std::vector<SpriteBitmap> bitmaps;
    std::vector<std::string_view> names;
    int cellWidth = 0, cellHeight = 0;
    for (std::string_view name : SpriteNames()) {
        if (std::optional<SpriteBitmap> sprite = BuildSprite(name)) {
            names.push_back(name);
            cellWidth = std::max(cellWidth, sprite->width + 2);
            cellHeight = std::max(cellHeight, sprite->height + 2);
            bitmaps.push_back(std::move(*sprite));
        }
    }
    const int columns = std::min(kColumns, std::max(1, int(bitmaps.size())));
    // Rounds up to whole rows: 10 sprites take 8 columns and (10 + 7) / 8 = 2 rows, while 3
    // sprites take 3 columns and one row.
    const int rows = (int(bitmaps.size()) + columns - 1) / columns;
    const int width = columns * cellWidth, height = std::max(1, rows) * cellHeight;
    std::vector<uint8_t> atlas(size_t(width) * size_t(height), 0);
    const glm::vec2 size(width, height);
    for (size_t i = 0; i < bitmaps.size(); ++i) {
        const SpriteBitmap& sprite = bitmaps[i];
        const int x = int(i) % columns * cellWidth, y = int(i) / columns * cellHeight;
        for (int row = -1; row <= sprite.height; ++row) {
            for (int column = -1; column <= sprite.width; ++column) {
                // Clamping repeats the sprite's outermost pixels in the border, so linear
                // filtering at an edge blends the sprite with itself and not with the empty atlas.
                const int sx = std::clamp(column, 0, sprite.width - 1),
                          sy = std::clamp(row, 0, sprite.height - 1);
                atlas[size_t(y + row + 1) * width + size_t(x + column + 1)] =
                    sprite.coverage[size_t(sy) * sprite.width + sx];
            }
        }
        sprites_[std::string(names[i])] = {glm::vec2(x + 1, y + 1) / size,
                                           glm::vec2(x + 1 + sprite.width, y + 1 + sprite.height) / size};
    }
    spriteTexture_ = MakeAtlasTexture(width, height, atlas.data());
}

// Unknown names, and those for which no bitmap was built, fall back to the white sprite. That one
// must be in the atlas, because at() throws std::out_of_range when it is missing.
const UiPass::SpriteUv& UiPass::UvOf(std::string_view sprite) const {
    auto it = sprites_.find(sprite);
    return it != sprites_.end() ? it->second : sprites_.at("white");
}

void UiPass::AddQuad(const UiBox& box, const SpriteUv& uv, const glm::vec4& color, Fill fill) {
    if (color.a <= 0.0f || box.size.x <= 0.0f || box.size.y <= 0.0f) return;
    const glm::vec2 a = box.min, b = box.min + box.size;
    const glm::vec4 none{0.0f};
    const Vertex corners[4] = {{a, uv.min, color, none},
                               {{b.x, a.y}, {uv.max.x, uv.min.y}, color, none},
                               {b, uv.max, color, none},
                               {{a.x, b.y}, {uv.min.x, uv.max.y}, color, none}};
    AddCorners(corners, fill);
}

void UiPass::AddRounded(glm::vec2 centre, glm::vec2 half, float radius, float softness,
                        const glm::vec4& color) {
    if (color.a <= 0.0f || half.x <= 0.0f || half.y <= 0.0f) return;
    // Coverage in the shader falls from 1 to 0 over the softness, centred on the edge: with
    // softness 6 it is full 3 pixels inside, half on the edge and zero 3 pixels outside. A radius
    // above the shorter half side is cut to it, so a 100 by 20 box with radius 50 gets 10 and
    // becomes a capsule. The minimum softness of one pixel keeps the shader from dividing by zero.
    const glm::vec4 shape{half, std::clamp(radius, 0.0f, std::min(half.x, half.y)),
                          std::max(softness, 1.0f)};
    // The quad reaches past the box by the blur, so a soft edge is not cut off.
    const glm::vec2 reach = half + glm::vec2(shape.w);
    const Vertex corners[4] = {{centre - reach, -reach, color, shape},
                               {centre + glm::vec2(reach.x, -reach.y), {reach.x, -reach.y}, color, shape},
                               {centre + reach, reach, color, shape},
                               {centre + glm::vec2(-reach.x, reach.y), {-reach.x, reach.y}, color, shape}};
    AddCorners(corners, Fill::Panel);
}

// A new run starts only when the fill differs from the one before. Quads are not sorted by fill,
// because that would change what covers what: sprite, sprite, text, sprite gives three runs of 12,
// 6 and 6 vertices.
void UiPass::AddCorners(const Vertex (&corners)[4], Fill fill) {
    if (runs_.empty() || runs_.back().fill != fill)
        runs_.push_back({fill, GLint(vertices_.size()), 0});
    for (int index : {0, 1, 2, 0, 2, 3}) vertices_.push_back(corners[index]);
    runs_.back().count += 6;
}

void UiPass::Add(const UiFill& fill) {
    AddQuad(fill.box, UvOf("white"), fill.color, Fill::Sprite);
}

void UiPass::Add(const UiSprite& sprite) {
    SpriteUv uv = UvOf(sprite.sprite);
    // Only the UVs are cut, not the box: a gauge at 0.4 must also pass a box 0.4 of the full
    // width, or the visible part is stretched.
    uv.max = uv.min + (uv.max - uv.min) * sprite.shown;
    AddQuad(sprite.box, uv, sprite.color, Fill::Sprite);
}

void UiPass::Add(const UiPanel& panel) {
    const glm::vec2 half = panel.box.size * 0.5f;
    const glm::vec2 centre = panel.box.min + half;
    if (panel.shadow) {
        // Light from above: the shadow sits a little lower and spreads softly all round.
        const float lift = std::min(half.x, half.y);
        // For a 200 by 40 panel lift is 20, giving a drop of 3.6 and a blur of 7 pixels; the
        // limits keep the shadow visible under tiny panels and tight under huge ones.
        const float drop = std::clamp(lift * 0.18f, 2.0f, 8.0f);
        const float blur = std::clamp(lift * 0.35f, 3.0f, 14.0f);
        AddRounded(centre + glm::vec2(0.0f, drop), half, panel.radius + blur * 0.5f, blur,
                   {0.0f, 0.0f, 0.0f, 0.35f * panel.color.a});
    }
    AddRounded(centre, half, panel.radius, 1.0f, panel.color);
}

// Finds the line by exact text and size, or lays it out in a recycled or new slot. font_ must be
// set, which the Add overload for text checks. The reference holds only until the next LineOf
// call, because adding a slot can move the whole vector.
const UiPass::LaidOutLine& UiPass::LineOf(std::string_view text, float pixels) {
    LaidOutLine* free = nullptr;
    for (LaidOutLine& line : lines_) {
        if (line.pixels == pixels && line.text == text) {
            line.drawnIn = frame_;
            return line;
        }
        // The line drawn longest ago gives way, unless it was drawn in this frame.
        if (line.drawnIn < frame_ && (free == nullptr || line.drawnIn < free->drawnIn)) free = &line;
    }
    if (free == nullptr) {
        // Room for a typical line from the start, so that a label whose text changes as it
        // plays (a countdown, a counter) takes a slot it fits without growing it.
        free = &lines_.emplace_back();
        free->text.reserve(kLineRoom);
        free->quads.reserve(kLineRoom);
    }
    free->text.assign(text);
    free->pixels = pixels;
    free->width = font_->Width(text, pixels);
    font_->Layout(text, pixels, free->quads);
    free->drawnIn = frame_;
    return *free;
}

void UiPass::Add(const UiText& run) {
    if (!font_ || run.text.empty() || run.pixels < 1.0f) return;
    const float room = run.box.size.x;
    const float width = LineOf(run.text, run.pixels).width;
    // A box without width sets no limit: its text is drawn at full size and never reaches the
    // scaling below, which would shrink it to nothing.
    if (width <= room || room <= 0.0f) {
        AddLine(run, run.text, run.pixels, run.box);
        return;
    }
    // A line longer than its box would run over the panel's edge (canvases narrower than the
    // reference give long texts less room): a box with room for two lines takes it on two,
    // broken at the space that balances them; otherwise, or if two are still too long, the
    // text is drawn smaller until it fits.
    if (run.box.size.y >= 2.0f * font_->LineHeight(run.pixels)) {
        size_t split = std::string_view::npos;
        // Starting from the whole line's width means a split counts only if it makes the longer
        // half shorter than that. Trial halves are measured with Width and not LineOf, so they
        // take no slots in lines_.
        float widest = width;
        for (size_t space = run.text.find(' '); space != std::string_view::npos;
             space = run.text.find(' ', space + 1)) {
            const float longer = std::max(font_->Width(run.text.substr(0, space), run.pixels),
                                          font_->Width(run.text.substr(space + 1), run.pixels));
            if (longer < widest) {
                widest = longer;
                split = space;
            }
        }
        if (split != std::string_view::npos) {
            // At 20 pixels with 150 of room and a longer half of 200, the size becomes floor(20 *
            // 150 / 200) = 15. Both halves use it, so they match.
            const float pixels = widest <= room ? run.pixels : std::floor(run.pixels * room / widest);
            if (pixels < 1.0f) return;
            const glm::vec2 half{run.box.size.x, run.box.size.y * 0.5f};
            AddLine(run, run.text.substr(0, split), pixels, {run.box.min, half});
            AddLine(run, run.text.substr(split + 1), pixels, {run.box.min + glm::vec2(0.0f, half.y), half});
            return;
        }
    }
    const float pixels = std::floor(run.pixels * room / width);
    if (pixels >= 1.0f) AddLine(run, run.text, pixels, run.box);
}

// The shadow and the text share one laid-out line; nothing between them calls LineOf, so the
// reference stays valid.
void UiPass::AddLine(const UiText& run, std::string_view text, float pixels, const UiBox& box) {
    const LaidOutLine& line = LineOf(text, pixels);
    if (run.shadow) {
        const float drop = std::max(1.0f, line.pixels * 0.06f);
        AddTextRun(run.alignment, box, line, {0.0f, drop}, {0.0f, 0.0f, 0.0f, 0.45f * run.color.a});
    }
    AddTextRun(run.alignment, box, line, {0.0f, 0.0f}, run.color);
}

void UiPass::AddTextRun(TextAlignment alignment, UiBox box, const LaidOutLine& line, glm::vec2 offset,
                        const glm::vec4& color) {
    box.min += offset;
    float x = box.min.x + (box.size.x - line.width) * 0.5f;
    if (alignment == TextAlignment::Left) x = box.min.x;
    if (alignment == TextAlignment::Right) x = box.min.x + box.size.x - line.width;
    // The line's height is centred and the ascent leads down to the baseline: in a box at y 100,
    // 40 high, with line height 24 and ascent 18, the baseline is 100 + 8 + 18 = 126.
    const float baseline = box.min.y + (box.size.y - font_->LineHeight(line.pixels)) * 0.5f +
                           font_->Ascent(line.pixels);
    const glm::vec2 pen(x, baseline);
    for (const FontAtlas::Quad& quad : line.quads)
        AddQuad({pen + quad.min, quad.max - quad.min}, {quad.uvMin, quad.uvMax}, color, Fill::Text);
}

void UiPass::Draw(const UiDrawList& list, glm::ivec2 framebuffer, RenderStats& stats) {
    // Must come before the items are added: it makes the lines of earlier frames free for reuse
    // and marks the ones drawn now.
    ++frame_;
    vertices_.clear();
    runs_.clear();
    for (const UiDrawItem& item : list.Items())
        std::visit([this](const auto& each) { Add(each); }, item);
    if (vertices_.empty()) return;

    glViewport(0, 0, framebuffer.x, framebuffer.y);
    glDisable(GL_DEPTH_TEST);
    // The corners run clockwise on screen, which GL by default takes for a back face, so culling
    // would drop the quads.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has factors of its own so that drawing over an opaque pixel keeps it opaque: a source
    // alpha of 0.5 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Bottom and top are swapped so that y grows downwards from the top-left corner, as in UiBox.
    const glm::mat4 projection = glm::ortho(0.0f, float(framebuffer.x), float(framebuffer.y), 0.0f);
    for (const GlProgram* program : {&coverageProgram_, &panelProgram_}) {
        glUseProgram(program->Id());
        glUniformMatrix4fv(program->Uniform("projection"), 1, GL_FALSE, glm::value_ptr(projection));
    }
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    for (const Run& run : runs_) {
        if (run.fill == Fill::Panel) {
            glUseProgram(panelProgram_.Id());
        } else {
            glUseProgram(coverageProgram_.Id());
            glBindTexture(GL_TEXTURE_2D, run.fill == Fill::Text && fontTexture_ != 0
                                             ? fontTexture_
                                             : spriteTexture_);
        }
        glDrawArrays(GL_TRIANGLES, run.first, run.count);
        ++stats.drawCalls;
    }
    // Blending is switched off again, but depth test and culling stay off, so a pass that follows
    // has to enable what it needs.
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_BLEND);
}

}  // namespace engine
