/*
 * Opens a window with an OpenGL 3.3 core context through SDL and turns SDL's event queue into
 * PlatformEvents. Open builds the object step by step and the destructor undoes the steps that
 * were reached, so a failure part-way needs only a return. Each poll drains the queue through
 * Translate, which appends an event, hands window and gamepad-device changes to helpers, or drops
 * what the game has no use for. Open gamepads are kept by SDL's instance id, which stays the same
 * while a device is connected.
 */
#include "engine/platform/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

namespace engine {

namespace {

constexpr float kStickRange = 32767.0f;

}  // namespace

// Looks at the environment alone, so true does not promise that Open succeeds. A variable that is
// set but empty counts as unset.
bool SdlWindow::DisplayAvailable() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
}

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& options, std::string& error) {
    // SDL picks its video driver during the init below, so the hint has to come first.
    if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // Made only once video has started, because the destructor shuts video down unconditionally.
    // From here on an early return cleans up after itself.
    std::unique_ptr<SdlWindow> window(new SdlWindow());
    // These must be set before the window is created, since SDL chooses the window's pixel format
    // from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // High DPI lets the drawable be larger than the window: 1280 units across may be 2560 pixels
    // on a display scaled by two. That is why the two sizes are asked for separately.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
    window->window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         options.size.x, options.size.y, flags);
    if (window->window_ == nullptr) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (window->context_ == nullptr) {
        error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    // Without pads the game still plays on keys and touch.
    window->pads_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    // This needs a current context, which creating one has just provided. A refusal is not treated
    // as a failure to open.
    window->SetVsync(options.vsync && !options.offscreen);
    if (options.fullscreen) window->SetFullscreen(true);
    return window;
}

SdlWindow::~SdlWindow() {
    // Controllers close before their subsystem quits, and the context goes before its window. The
    // null checks cover an Open that stopped half-way.
    for (auto& [instance, controller] : controllers_) SDL_GameControllerClose(controller);
    if (pads_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 SdlWindow::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 SdlWindow::WindowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

void SdlWindow::PollEvents(std::vector<PlatformEvent>& out) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Translate(event, out);
}

void SdlWindow::WaitForEvents(int timeoutMs) {
    SDL_Event event;
    // Waiting takes the event off the queue, so it is put back for the next PollEvents to
    // translate.
    if (SDL_WaitEventTimeout(&event, timeoutMs)) SDL_PushEvent(&event);
}

void SdlWindow::OpenPad(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) return;
    // The device index is good only for opening, as it shifts when pads come and go; later events
    // name the pad by this instance id.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // Opening a pad twice gives the same controller with one more reference. Closing it here drops
    // the extra one, so the single close in ClosePad or the destructor is enough.
    if (controllers_.contains(id))
        SDL_GameControllerClose(controller);
    else
        controllers_[id] = controller;
}

void SdlWindow::ClosePad(int32_t instance, std::vector<PlatformEvent>& out) {
    if (auto it = controllers_.find(instance); it != controllers_.end()) {
        SDL_GameControllerClose(it->second);
        controllers_.erase(it);
    }
    // Sent even when the pad was not in the map, so input held on it is let go in either case.
    out.push_back({PlatformEvent::Type::PadRemoved});
}

void SdlWindow::TranslateWindowEvent(const SDL_Event& event, std::vector<PlatformEvent>& out) {
    using Type = PlatformEvent::Type;
    switch (event.window.event) {
        // SDL sends this for changes made by the user and by the program alike. The numbers are in
        // window units, so drawing code needs DrawableSize instead.
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            PlatformEvent resized{Type::Resized};
            resized.size = {event.window.data1, event.window.data2};
            out.push_back(resized);
            break;
        }
        case SDL_WINDOWEVENT_FOCUS_LOST:
            out.push_back({Type::FocusLost});
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            out.push_back({Type::FocusGained});
            break;
        // SDL follows the closing of its last window with SDL_QUIT, so one close can give two Quit
        // events.
        case SDL_WINDOWEVENT_CLOSE:
            out.push_back({Type::Quit});
            break;
        default:
            break;
    }
}

void SdlWindow::Translate(const SDL_Event& event, std::vector<PlatformEvent>& out) {
    using Type = PlatformEvent::Type;
    // Cases that break fill this in for the shared push at the end; those that return have either
    // dropped the event or dealt with it already.
    PlatformEvent e;
    switch (event.type) {
        case SDL_QUIT:
            out.push_back({Type::Quit});
            return;
        case SDL_WINDOWEVENT:
            TranslateWindowEvent(event, out);
            return;
        // Touches arrive twice: as finger events, and SDL turns the first finger into these
        // mouse events too, which the widgets answer to.
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT) return;
            e.type = event.type == SDL_MOUSEBUTTONDOWN ? Type::PointerDown : Type::PointerUp;
            e.pointer = {float(event.button.x), float(event.button.y)};
            e.fromTouch = event.button.which == SDL_TOUCH_MOUSEID;
            break;
        case SDL_MOUSEMOTION:
            e.type = Type::PointerMoved;
            e.pointer = {float(event.motion.x), float(event.motion.y)};
            e.motion = {float(event.motion.xrel), float(event.motion.yrel)};
            e.fromTouch = event.motion.which == SDL_TOUCH_MOUSEID;
            break;
        case SDL_MOUSEWHEEL:
            e.type = Type::Wheel;
            // With reversed (natural) scrolling SDL flips the sign and says so; negating it back
            // keeps positive as away from the player.
            e.motion.y = float(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y
                                                                               : event.wheel.y);
            break;
        case SDL_KEYDOWN:
            if (event.key.repeat != 0) return;
            e.type = Type::KeyDown;
            // The name comes from the key's symbol, so it follows the keyboard layout. KeyUp names
            // keys the same way, which lets a release match its press.
            e.name = SDL_GetKeyName(event.key.keysym.sym);
            e.key = AppKeyOf(e.name);
            break;
        case SDL_KEYUP:
            e.type = Type::KeyUp;
            e.name = SDL_GetKeyName(event.key.keysym.sym);
            break;
        case SDL_TEXTINPUT:
            e.type = Type::Text;
            e.name = event.text.text;
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            e.type = event.type == SDL_FINGERDOWN   ? Type::FingerDown
                     : event.type == SDL_FINGERUP ? Type::FingerUp
                                                  : Type::FingerMoved;
            e.finger = event.tfinger.fingerId;
            e.pointer = {event.tfinger.x, event.tfinger.y};
            e.motion = {event.tfinger.dx, event.tfinger.dy};
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // Here SDL passes a device index, but for a removal it passes an instance id, so the
            // two helpers take different numbers.
            OpenPad(event.cdevice.which);
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            ClosePad(event.cdevice.which, out);
            return;
        case SDL_CONTROLLERAXISMOTION: {
            const auto axis = static_cast<SDL_GameControllerAxis>(event.caxis.axis);
            const char* name = SDL_GameControllerGetStringForAxis(axis);
            // SDL has no name for an axis it does not know, and a null pointer must not reach the
            // std::string.
            if (name == nullptr) return;
            e.type = Type::PadAxis;
            e.name = name;
            // SDL's range reaches -32768, which divides to slightly below -1, hence the clamp. A
            // half-pushed stick at 16384 gives about 0.5.
            e.value = std::clamp(float(event.caxis.value) / kStickRange, -1.0f, 1.0f);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const auto button = static_cast<SDL_GameControllerButton>(event.cbutton.button);
            const char* name = SDL_GameControllerGetStringForButton(button);
            if (name == nullptr) return;
            e.type = event.type == SDL_CONTROLLERBUTTONDOWN ? Type::PadButtonDown : Type::PadButtonUp;
            e.name = name;
            break;
        }
        default:
            return;
    }
    out.push_back(std::move(e));
}

void SdlWindow::Present() {
    SDL_GL_SwapWindow(window_);
}

void SdlWindow::SetFullscreen(bool fullscreen) {
    // The desktop kind of fullscreen keeps the display's resolution. The flag changes only on
    // success, so IsFullscreen tells what the window really is.
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        fullscreen_ = fullscreen;
}

bool SdlWindow::SetVsync(bool on) {
    const bool done = SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
    // A refused change leaves the previous setting on record for IsVsync.
    if (done) vsync_ = on;
    return done;
}

int SdlWindow::RefreshRate() const {
    SDL_DisplayMode mode;
    // SDL itself reports 0 for an unspecified rate, so a failed query and an unknown rate look the
    // same to the caller.
    return SDL_GetWindowDisplayMode(window_, &mode) == 0 ? mode.refresh_rate : 0;
}

}  // namespace engine
