#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "engine/platform/platform_event.h"

namespace engine {

// The window and its GL context as the frame loop sees them. The SDL backend opens a real (or
// offscreen) window; the null backend stands in for headless runs, where nothing is drawn.
class PlatformWindow {
public:
    virtual ~PlatformWindow() = default;

    // Whether a GL context is current, so a renderer can be made.
    virtual bool HasGraphics() const = 0;
    // The size in pixels of what GL draws into, and of the window that pointer events refer to.
    virtual glm::ivec2 DrawableSize() const = 0;
    virtual glm::ivec2 WindowSize() const = 0;

    // Appends what happened since the last call.
    virtual void PollEvents(std::vector<PlatformEvent>& out) = 0;
    // Sleeps until something happens or the time runs out: a paused game spends no CPU.
    virtual void WaitForEvents(int timeoutMs) = 0;
    virtual void Present() = 0;

    virtual bool IsFullscreen() const = 0;
    virtual void SetFullscreen(bool fullscreen) = 0;
    // False when the driver refused the setting.
    virtual bool SetVsync(bool on) = 0;
    // Whether presenting is set to wait for the display's refresh (a driver may still ignore it).
    virtual bool IsVsync() const = 0;
    // The display's refresh rate in frames a second; 0 when unknown.
    virtual int RefreshRate() const = 0;
};

}  // namespace engine
