#pragma once

#include <glm/vec2.hpp>

namespace engine {

// Where the game shows on a screen, and the scale of its interface there. A screen at least as
// wide as 4:3 shows the game on all of it; a narrower one (a phone held upright) shows it in the
// widest 4:3 rectangle that fits, centred, with bars above and below, because the views and the
// interface are composed for a landscape screen. The interface canvas is the 1280x720
// reference scaled uniformly until its height fits that picture, and widened to its shape, so
// anchored widgets follow its edges. On a picture narrower than the reference the canvas
// narrows too, down to kNarrowestCanvasWidth, and is heightened beyond that: text and buttons
// stay as large as the layouts allow instead of shrinking with the screen's width (a 720-pixel
// wide phone held upright shows the interface at 0.7 rather than 0.56).
class ScreenFrame {
public:
    static constexpr glm::vec2 kReference{1280.0f, 720.0f};
    static constexpr float kNarrowestAspect = 4.0f / 3.0f;
    // Every layout fits a canvas this narrow; what lies across a 4:3 screen at 768 units high.
    static constexpr float kNarrowestCanvasWidth = 1024.0f;

    explicit ScreenFrame(glm::ivec2 screen);

    // The picture, in whole pixels from the screen's top-left corner.
    glm::ivec2 Origin() const { return origin_; }
    glm::ivec2 Size() const { return size_; }
    bool HasBars() const { return size_ != screen_; }

    // Screen pixels per canvas unit, and the canvas in canvas units.
    float CanvasScale() const { return scale_; }
    glm::vec2 CanvasSize() const { return canvas_; }
    glm::vec2 ToCanvas(glm::vec2 screenPoint) const {
        return (screenPoint - glm::vec2(origin_)) / scale_;
    }
    glm::vec2 ToScreen(glm::vec2 canvasPoint) const {
        return glm::vec2(origin_) + canvasPoint * scale_;
    }

private:
    glm::ivec2 screen_;
    glm::ivec2 origin_{0};
    glm::ivec2 size_;
    float scale_;
    glm::vec2 canvas_;
};

}  // namespace engine
