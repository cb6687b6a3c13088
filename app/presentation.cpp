/*
 * Connects a session to a window, a renderer, sound and the UI pointer, or to a null window when
 * headless. A frame loop calls PumpEvents before the game steps and PresentFrame after it: the
 * first passes platform events to input and widgets, the second updates the sound, draws and shows
 * the picture. Screenshots share Draw with normal frames, so both get the same quality setting and
 * interface. The renderer and mixer may be null, and the code checks for that before using them.
 */
#include "app/presentation.h"

#include <system_error>
#include <vector>

#include "app/ad_overlay.h"
#include "app/game_session.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/audio_mixer.h"
#include "engine/platform/null_window.h"
#include "engine/scene/scene_manager.h"
#include "engine/render/renderer.h"
#include "engine/services/ad_network_stand_in.h"
#include "engine/store/settings_store.h"
#include "engine/ui/canvas_layout.h"
#include "engine/ui/interface_draw.h"
#include "game/core/settings_keys.h"

namespace app {

namespace {

constexpr int kIdleMilliseconds = 50;

}  // namespace

std::unique_ptr<Presentation> Presentation::Open(GameSession& game,
                                                 const engine::WindowOptions& options,
                                                 std::filesystem::path screenshotDir,
                                                 std::string& error) {
    // Until the end of this function p owns whatever has been opened, so a failed step releases it
    // on return.
    std::unique_ptr<Presentation> p(new Presentation(game));
    std::unique_ptr<engine::SdlWindow> window = engine::SdlWindow::Open(options, error);
    if (!window) return nullptr;
    p->window_ = std::move(window);
    engine::World& world = game.World();
    p->renderer_ = engine::Renderer::Create(
        world.Log(), error, engine::QualityFromSetting(game.Store().Get(game::keys::kGraphicsQuality)));
    // Both failing returns come before the first Provide, so the world never keeps a reference
    // into a destroyed Presentation. A caller can therefore go on headless with the same session,
    // as the replay does.
    if (!p->renderer_) return nullptr;
    p->mixer_ = engine::AudioMixer::Open(world.Log());
    p->screenshotDir_ = std::move(screenshotDir);
    world.Provide<engine::PlatformWindow>(*p->window_);
    world.Provide(*p->renderer_);
    world.Provide(p->pointer_);
    world.Provide(p->overlay_);
    if (p->mixer_) world.Provide<engine::AudioOutput>(*p->mixer_);
    return p;
}

// Leaves renderer_ and mixer_ null and provides only the pointer to the world. The recorded events
// come out of the null window's PollEvents, so PumpEvents treats them like live ones.
std::unique_ptr<Presentation> Presentation::Headless(GameSession& game,
                                                     std::vector<engine::RecordedEvent> replay) {
    std::unique_ptr<Presentation> p(new Presentation(game));
    auto window = std::make_unique<engine::NullWindow>();
    window->Replay(std::move(replay));
    p->window_ = std::move(window);
    game.World().Provide(p->pointer_);
    return p;
}

Presentation::Presentation(GameSession& game) : game_(game) {}

Presentation::~Presentation() {
    // The renderer's GL objects need the window's context, so the window goes last.
    mixer_.reset();
    renderer_.reset();
    window_.reset();
}

bool Presentation::PumpEvents() {
    using Type = engine::PlatformEvent::Type;
    std::vector<engine::PlatformEvent> events;
    window_->PollEvents(events);
    engine::World& world = game_.World();
    engine::Input& input = game_.Input();
    // Keys, gamepads, mouse motion and fingers are input's to read; the widgets get the pointer.
    for (const engine::PlatformEvent& event : events) input.HandleEvent(event);
    // Pointer events count in window points; the canvas is laid out in drawable pixels.
    const glm::vec2 toPixels = glm::vec2(window_->DrawableSize()) /
                               glm::max(glm::vec2(window_->WindowSize()), glm::vec2(1.0f));
    for (const engine::PlatformEvent& event : events) {
        // A window of 1280x720 points with a drawable of 2560x1440 pixels gives a factor of 2, so
        // a pointer at (100, 50) becomes (200, 100). The lower bound of 1 on the window size
        // avoids a division by zero.
        const glm::vec2 at = event.pointer * toPixels;
        switch (event.type) {
            case Type::Quit:
                // Leaves at once: later events of this batch reach no widget, though input has
                // already seen them all.
                return false;
            case Type::FocusLost:
                focused_ = false;
                if (mixer_) mixer_->SetPaused(true);
                break;
            case Type::FocusGained:
                focused_ = true;
                if (mixer_) mixer_->SetPaused(false);
                break;
            case Type::PointerDown:
            case Type::PointerUp:
            case Type::PointerMoved: {
                if (event.type == Type::PointerDown)
                    pointer_.Pressed(world, at, window_->DrawableSize());
                if (event.type == Type::PointerUp)
                    pointer_.Released(world, at, window_->DrawableSize());
                if (event.type == Type::PointerMoved)
                    pointer_.Moved(world, at, window_->DrawableSize());
                break;
            }
            case Type::KeyDown:
                if (event.key == engine::PlatformKey::ToggleFullscreen)
                    window_->SetFullscreen(!window_->IsFullscreen());
                // This runs before the frame's step, so the picture shows the world as the
                // previous step left it.
                if (event.key == engine::PlatformKey::Screenshot) TakeScreenshot();
                break;
            default:
                break;
        }
    }
    // Input received the events unscaled, in window points, so its screen size must be in points
    // too, not in drawable pixels.
    input.SetScreenSize(window_->WindowSize());
    // Taps that landed on a widget are the widget's, not the world's.
    input.SetPointerOverUi(pointer_.IsOverUi());
    return true;
}

void Presentation::Idle() {
    window_->WaitForEvents(kIdleMilliseconds);
}

void Presentation::PresentFrame() {
    // Comes before the early return below, so the sound is also updated in the frame that replaces
    // a scene.
    if (mixer_) mixer_->Update(game_.World());
    // The picture of a switch frame would show the new scene unset for as long as its first real
    // frame takes (its default camera, no level): the last picture stays up instead.
    if (game_.Scenes().SceneReplacedThisFrame()) return;
    if (renderer_) {
        engine::World& world = game_.World();
        const glm::ivec2 size = window_->DrawableSize();
        // The overlay is rebuilt from the network's state before Draw. Its size is that of the
        // canvas layout, not the raw pixel size.
        if (engine::AdNetworkStandIn* networks = world.Service<engine::AdNetworkStandIn>())
            AdOverlay::Build(*networks, engine::CanvasLayout(size).Size(), overlay_);
        Draw(size);
    }
    window_->Present();
}

void Presentation::Draw(glm::ivec2 framebuffer) {
    // The settings panel changes the choice while the game runs; it applies from this frame.
    const int32_t quality = game_.Store().Get(game::keys::kGraphicsQuality);
    // An empty quality_ differs from every value, so the first draw always sets the quality and
    // writes one trace line; later draws do so only on a change.
    if (quality != quality_) {
        quality_ = quality;
        renderer_->SetQuality(engine::QualityFromSetting(quality));
        game_.World().Log().Write("graphics quality " + std::to_string(quality));
    }
    engine::DrawInterface(game_.World(), framebuffer, widgetOrder_, interface_);
    renderer_->Render(game_.World(), framebuffer, interface_);
}

void Presentation::TakeScreenshot() {
    engine::Trace& trace = game_.World().Log();
    if (!renderer_) return;
    std::error_code ec;
    // A failure here is not reported by itself; if the folder cannot be used, the write below
    // fails and logs its reason.
    std::filesystem::create_directories(screenshotDir_, ec);
    const glm::ivec2 size = window_->DrawableSize();
    // Drawn anew because the back buffer's content is not dependable after a frame has been
    // presented.
    Draw(size);
    // Frame 120 gives rickshaw-120.png. Two screenshots at the same frame count share one name.
    const std::filesystem::path file =
        screenshotDir_ / ("rickshaw-" + std::to_string(game_.World().Time().FrameCount()) + ".png");
    std::string error;
    if (engine::WritePng(file, size, engine::Renderer::ReadPixels(size), error))
        trace.Write("screenshot: " + file.string());
    else
        trace.Write("screenshot: " + error);
}

}  // namespace app
