#pragma once

#include "engine/platform/platform_window.h"

namespace engine {

// The headless backend: no display, no GL, no events. Its size is the reference canvas, so
// layout code computes the same rectangles with and without a window.
class NullWindow : public PlatformWindow {
public:
    explicit NullWindow(glm::ivec2 size = {1280, 720}) : size_(size) {}

    bool HasGraphics() const override { return false; }
    glm::ivec2 DrawableSize() const override { return size_; }
    glm::ivec2 WindowSize() const override { return size_; }
    void PollEvents(std::vector<PlatformEvent>& /*out*/) override {}
    void WaitForEvents(int /*timeoutMs*/) override {}
    void Present() override {}
    bool IsFullscreen() const override { return fullscreen_; }
    void SetFullscreen(bool fullscreen) override { fullscreen_ = fullscreen; }
    bool SetVsync(bool /*on*/) override { return true; }

private:
    glm::ivec2 size_;
    bool fullscreen_ = false;
};

}  // namespace engine
