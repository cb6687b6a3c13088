#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/sdl_window.h"
#include "engine/render/ui_draw_list.h"
#include "engine/ui/ui_overlay.h"
#include "engine/ui/ui_pointer.h"

namespace engine {
class AudioMixer;
class Renderer;
}  // namespace engine

namespace app {

class GameSession;

// What a player sees and hears of one session: the window, the renderer, the sound and the
// pointer's way to the widgets. It provides the renderer, the audio output (when a sound card
// opened) and the UI pointer to the session's world, so it must outlive the session's objects:
// declare it before the session. Headless, it runs over the null window: no drawing, no sound,
// the same frame loop, and the events of a recording when it is given one.
class Presentation {
public:
    // Null, with the reason, when no window or renderer can be had; a missing sound card is
    // only a trace line.
    static std::unique_ptr<Presentation> Open(GameSession& game,
                                              const engine::WindowOptions& options,
                                              std::filesystem::path screenshotDir,
                                              std::string& error);
    static std::unique_ptr<Presentation> Headless(GameSession& game,
                                                  std::vector<engine::RecordedEvent> replay = {});
    ~Presentation();

    // Handles what happened since the last call; false once the player closed the window.
    bool PumpEvents();
    // Whether the window has the focus; without it the game clock stands still.
    bool IsFocused() const { return focused_; }
    // Sleeps a little until something happens, for a game that is not running.
    void Idle();
    // Sets the loudness of the sounds from where the listener is, draws and shows the frame (but
    // not the frame in which the scene was replaced).
    void PresentFrame();
    // Whether showing a frame is set to wait for the screen's refresh; otherwise the frame loop
    // must pace itself.
    bool WaitsForDisplay() const { return window_->HasGraphics() && window_->IsVsync(); }
    // The screen's refresh rate in frames a second; 0 when unknown or without a screen.
    int RefreshRate() const { return window_->RefreshRate(); }
    // Null headless.
    const engine::Renderer* GetRenderer() const { return renderer_.get(); }

private:
    explicit Presentation(GameSession& game);
    void TakeScreenshot();
    void Draw(glm::ivec2 framebuffer);

    GameSession& game_;
    std::unique_ptr<engine::PlatformWindow> window_;
    std::unique_ptr<engine::Renderer> renderer_;
    // The stored graphics quality the renderer was last set to; none before the first frame.
    std::optional<int32_t> quality_;
    std::unique_ptr<engine::AudioMixer> mixer_;
    engine::UiPointer pointer_;
    engine::UiOverlay overlay_;
    engine::WidgetDrawOrder widgetOrder_;
    engine::UiDrawList interface_;
    std::filesystem::path screenshotDir_;
    bool focused_ = true;
};

}  // namespace app
