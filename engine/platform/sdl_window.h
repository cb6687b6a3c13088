#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/platform/platform_window.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

struct WindowOptions {
    std::string title = "Rickshaw";
    glm::ivec2 size{1280, 720};
    bool fullscreen = false;
    bool vsync = true;
    // A hidden window on SDL's offscreen driver: screenshots and tests without a display.
    bool offscreen = false;
};

// An SDL2 window with an OpenGL 3.3 core context, current on the calling thread.
class SdlWindow : public PlatformWindow {
public:
    // Null, with the reason in `error`, when SDL or GL cannot give us a window.
    static std::unique_ptr<SdlWindow> Open(const WindowOptions& options, std::string& error);
    // Whether a play run should try a window at all: a display server is announced, or a video
    // driver was chosen explicitly.
    static bool DisplayAvailable();
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    bool HasGraphics() const override { return true; }
    glm::ivec2 DrawableSize() const override;
    glm::ivec2 WindowSize() const override;
    void PollEvents(std::vector<PlatformEvent>& out) override;
    void WaitForEvents(int timeoutMs) override;
    void Present() override;
    bool IsFullscreen() const override { return fullscreen_; }
    void SetFullscreen(bool fullscreen) override;
    bool SetVsync(bool on) override;

    // Sees every raw event as it is polled, for input handling that reads SDL's own events.
    void SetRawEventObserver(std::function<void(const SDL_Event&)> observer) {
        rawObserver_ = std::move(observer);
    }

private:
    SdlWindow() = default;
    void Translate(const SDL_Event& event, std::vector<PlatformEvent>& out);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    std::function<void(const SDL_Event&)> rawObserver_;
};

}  // namespace engine
