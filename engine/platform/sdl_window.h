#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/platform/platform_window.h"

union SDL_Event;
struct SDL_Window;
struct _SDL_GameController;

namespace engine {

struct WindowOptions {
    std::string title = "Rickshaw";
    glm::ivec2 size{1280, 720};
    bool fullscreen = false;
    bool vsync = true;
    // A hidden window on SDL's offscreen driver: screenshots and tests without a display.
    bool offscreen = false;
};

// An SDL2 window with an OpenGL 3.3 core context, current on the calling thread. It opens the
// gamepads SDL reports and turns every SDL event into our own.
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
    bool IsVsync() const override { return vsync_; }
    int RefreshRate() const override;

private:
    SdlWindow() = default;
    void Translate(const SDL_Event& event, std::vector<PlatformEvent>& out);
    void TranslateWindowEvent(const SDL_Event& event, std::vector<PlatformEvent>& out);
    void OpenPad(int deviceIndex);
    void ClosePad(int32_t instance, std::vector<PlatformEvent>& out);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool vsync_ = false;
    bool pads_ = false;  // whether SDL's game-controller layer started
    std::map<int32_t, _SDL_GameController*> controllers_;  // by joystick instance
};

}  // namespace engine
