/*
 * Fits the game's picture to the screen, then derives the interface's scale and canvas from it.
 */
#include "engine/render/screen_frame.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

namespace engine {

// At least one pixel each way, so no scale becomes zero and divides the canvas.
ScreenFrame::ScreenFrame(glm::ivec2 screen) : screen_(glm::max(screen, glm::ivec2(1))) {
    size_ = screen_;
    if (float(screen_.x) < kNarrowestAspect * float(screen_.y)) {
        size_.y = std::max(1, int(std::lround(float(screen_.x) / kNarrowestAspect)));
        origin_.y = (screen_.y - size_.y) / 2;
    }
    const glm::vec2 picture(size_);
    // A 720x1280 screen has a 720x540 picture: min(0.703, 0.75) gives a 1024x768 canvas.
    scale_ = std::min(picture.x / kNarrowestCanvasWidth, picture.y / kReference.y);
    canvas_ = picture / scale_;
}

}  // namespace engine
