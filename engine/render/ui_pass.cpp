#include "engine/render/ui_pass.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <variant>

#include "engine/core/trace.h"
#include "engine/render/scene_pass.h"
#include "engine/render/sprite_library.h"

namespace engine {

namespace {

const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
layout(location = 3) in float text;
uniform mat4 projection;
out vec2 atlasUv;
out vec4 tint;
flat out float isText;
void main() {
    atlasUv = uv;
    tint = color;
    isText = text;
    gl_Position = projection * vec4(position, 0.0, 1.0);
}
)";

const char* kUiFragment = R"(#version 330 core
in vec2 atlasUv;
in vec4 tint;
flat in float isText;
uniform sampler2D sprites;
uniform sampler2D font;
out vec4 fragment;
void main() {
    vec4 sprite = isText > 0.5 ? vec4(1.0, 1.0, 1.0, texture(font, atlasUv).r) : texture(sprites, atlasUv);
    fragment = sprite * tint;
}
)";

GLuint MakeTexture(GLenum format, int width, int height, const void* pixels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, format == GL_RED ? GL_R8 : GL_RGBA8, width, height, 0, format,
                 GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

}  // namespace

bool UiPass::Init(Trace& trace, std::string& error) {
    if (!program_.Build(kUiVertex, kUiFragment, error)) return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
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
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, text)));
    glBindVertexArray(0);
    BuildSpriteAtlas();

    std::string fontError;
    font_ = FontAtlas::Load(FontAtlas::kDefaultFont, fontError);
    if (font_)
        fontTexture_ =
            MakeTexture(GL_RED, font_->AtlasWidth(), font_->AtlasHeight(), font_->Pixels().data());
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
    // One row of cells; each sprite keeps a one-pixel border so that filtering never reaches
    // its neighbour.
    std::vector<SpriteBitmap> bitmaps;
    std::vector<std::string_view> names;
    int width = 0, height = 0;
    for (std::string_view name : SpriteNames()) {
        if (std::optional<SpriteBitmap> sprite = BuildSprite(name)) {
            names.push_back(name);
            width += sprite->width + 2;
            height = std::max(height, sprite->height + 2);
            bitmaps.push_back(std::move(*sprite));
        }
    }
    std::vector<uint8_t> atlas(size_t(width) * size_t(height) * 4, 0);
    int x = 0;
    for (size_t i = 0; i < bitmaps.size(); ++i) {
        const SpriteBitmap& sprite = bitmaps[i];
        for (int row = -1; row <= sprite.height; ++row) {
            for (int column = -1; column <= sprite.width; ++column) {
                const int sx = std::clamp(column, 0, sprite.width - 1),
                          sy = std::clamp(row, 0, sprite.height - 1);
                const uint8_t* from = &sprite.rgba[(size_t(sy) * sprite.width + sx) * 4];
                std::copy(from, from + 4,
                          &atlas[(size_t(row + 1) * width + size_t(x + column + 1)) * 4]);
            }
        }
        const glm::vec2 size(width, height);
        sprites_[std::string(names[i])] = {
            glm::vec2(x + 1, 1) / size, glm::vec2(x + 1 + sprite.width, 1 + sprite.height) / size};
        x += sprite.width + 2;
    }
    spriteTexture_ = MakeTexture(GL_RGBA, width, height, atlas.data());
}

const UiPass::SpriteUv& UiPass::UvOf(const std::string& sprite) const {
    auto it = sprites_.find(sprite);
    return it != sprites_.end() ? it->second : sprites_.at("white");
}

void UiPass::AddQuad(const UiBox& box, const SpriteUv& uv, const glm::vec4& color, float text) {
    if (color.a <= 0.0f || box.size.x <= 0.0f || box.size.y <= 0.0f) return;
    const glm::vec2 a = box.min, b = box.min + box.size;
    const Vertex corners[4] = {{a, uv.min, color, text},
                               {{b.x, a.y}, {uv.max.x, uv.min.y}, color, text},
                               {b, uv.max, color, text},
                               {{a.x, b.y}, {uv.min.x, uv.max.y}, color, text}};
    for (int index : {0, 1, 2, 0, 2, 3}) vertices_.push_back(corners[index]);
}

void UiPass::Add(const UiFill& fill) {
    AddQuad(fill.box, UvOf("white"), fill.color, 0.0f);
}

void UiPass::Add(const UiSprite& sprite) {
    SpriteUv uv = UvOf(sprite.sprite);
    uv.max = uv.min + (uv.max - uv.min) * sprite.shown;
    AddQuad(sprite.box, uv, sprite.color, 0.0f);
}

void UiPass::Add(const UiText& run) {
    if (!font_ || run.text.empty() || run.pixels < 1.0f) return;
    const UiBox& box = run.box;
    const float width = font_->Width(run.text, run.pixels);
    float x = box.min.x + (box.size.x - width) * 0.5f;
    if (run.alignment == TextAlignment::Left) x = box.min.x;
    if (run.alignment == TextAlignment::Right) x = box.min.x + box.size.x - width;
    const float baseline = box.min.y + (box.size.y - font_->LineHeight(run.pixels)) * 0.5f +
                           font_->Ascent(run.pixels);
    for (const FontAtlas::Quad& quad : font_->Layout(run.text, run.pixels)) {
        const glm::vec2 pen(x, baseline);
        AddQuad({pen + quad.min, quad.max - quad.min}, {quad.uvMin, quad.uvMax}, run.color, 1.0f);
    }
}

void UiPass::Draw(const UiDrawList& list, glm::ivec2 framebuffer, RenderStats& stats) {
    vertices_.clear();
    for (const UiDrawItem& item : list.Items())
        std::visit([this](const auto& each) { Add(each); }, item);
    if (vertices_.empty()) return;

    glViewport(0, 0, framebuffer.x, framebuffer.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_.Id());
    const glm::mat4 projection = glm::ortho(0.0f, float(framebuffer.x), float(framebuffer.y), 0.0f);
    glUniformMatrix4fv(program_.Uniform("projection"), 1, GL_FALSE, glm::value_ptr(projection));
    glUniform1i(program_.Uniform("sprites"), 0);
    glUniform1i(program_.Uniform("font"), 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, spriteTexture_);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, fontTexture_ != 0 ? fontTexture_ : spriteTexture_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices_.size()));
    ++stats.drawCalls;
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_BLEND);
}

}  // namespace engine
