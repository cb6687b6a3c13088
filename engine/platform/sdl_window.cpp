#include "engine/platform/sdl_window.h"

#include <SDL.h>

#include <cstdlib>

namespace engine {

namespace {

PlatformKey KeyOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
            return PlatformKey::Escape;
        case SDLK_F11:
            return PlatformKey::ToggleFullscreen;
        case SDLK_F12:
            return PlatformKey::Screenshot;
        default:
            return PlatformKey::Other;
    }
}

}  // namespace

bool SdlWindow::DisplayAvailable() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
}

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& options, std::string& error) {
    if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlWindow> window(new SdlWindow());
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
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
    window->SetVsync(options.vsync && !options.offscreen);
    if (options.fullscreen) window->SetFullscreen(true);
    return window;
}

SdlWindow::~SdlWindow() {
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
    if (SDL_WaitEventTimeout(&event, timeoutMs)) SDL_PushEvent(&event);
}

void SdlWindow::Translate(const SDL_Event& event, std::vector<PlatformEvent>& out) {
    if (rawObserver_) rawObserver_(event);
    using Type = PlatformEvent::Type;
    switch (event.type) {
        case SDL_QUIT:
            out.push_back({Type::Quit});
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    out.push_back({Type::Resized});
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    out.push_back({Type::FocusLost});
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    out.push_back({Type::FocusGained});
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    out.push_back({Type::Quit});
                    break;
                default:
                    break;
            }
            break;
        // Touches arrive too: SDL turns the first finger into these mouse events.
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT) break;
            out.push_back({event.type == SDL_MOUSEBUTTONDOWN ? Type::PointerDown : Type::PointerUp,
                           {float(event.button.x), float(event.button.y)}});
            break;
        case SDL_MOUSEMOTION:
            out.push_back({Type::PointerMoved, {float(event.motion.x), float(event.motion.y)}});
            break;
        case SDL_KEYDOWN:
            if (event.key.repeat == 0)
                out.push_back({Type::KeyDown, {}, KeyOf(event.key.keysym.sym)});
            break;
        default:
            break;
    }
}

void SdlWindow::Present() {
    SDL_GL_SwapWindow(window_);
}

void SdlWindow::SetFullscreen(bool fullscreen) {
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        fullscreen_ = fullscreen;
}

bool SdlWindow::SetVsync(bool on) {
    return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
}

}  // namespace engine
