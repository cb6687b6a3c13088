#pragma once

#include <vector>

#include "engine/platform/platform_window.h"

namespace engine {

// The headless backend: no display, no GL. Its size is the reference canvas, so layout code
// computes the same rectangles with and without a window. Its only events are those of a
// recording it replays, so a test or an autopilot plays through the same path as a player.
class NullWindow : public PlatformWindow {
public:
    explicit NullWindow(glm::ivec2 size = {1280, 720}) : size_(size) {}

    // Plays `events` from the next poll on: each poll is a frame, and hands out the events of
    // that frame (and any of earlier frames still owed), in recorded order.
    void Replay(std::vector<RecordedEvent> events);
    bool ReplayFinished() const { return next_ == replay_.size(); }

    bool HasGraphics() const override { return false; }
    glm::ivec2 DrawableSize() const override { return size_; }
    glm::ivec2 WindowSize() const override { return size_; }
    void PollEvents(std::vector<PlatformEvent>& out) override;
    void WaitForEvents(int /*timeoutMs*/) override {}
    void Present() override {}
    bool IsFullscreen() const override { return fullscreen_; }
    void SetFullscreen(bool fullscreen) override { fullscreen_ = fullscreen; }
    bool SetVsync(bool /*on*/) override { return true; }
    bool IsVsync() const override { return false; }
    int RefreshRate() const override { return 0; }

private:
    glm::ivec2 size_;
    bool fullscreen_ = false;
    std::vector<RecordedEvent> replay_;
    size_t next_ = 0;
    uint64_t frame_ = 0;
};

}  // namespace engine
