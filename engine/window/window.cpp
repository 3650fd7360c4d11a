#include "engine/window/window.h"

#include <SDL.h>

#include <cstdlib>

namespace dusk::window {

bool Window::displayAvailable() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
}

std::unique_ptr<Window> Window::open(const WindowOptions& options, bool allowOffscreen, std::string& error) {
    // With no display server a scripted screenshot still renders, through
    // SDL's EGL-backed offscreen driver.
    if (!displayAvailable() && allowOffscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start video: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    w->ownsVideo_ = true;

    // GL attributes go before the first window. The window itself has no
    // multisampling: the scene is drawn into multisampled renderbuffers,
    // whose count the renderer fits to the device.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);

    int width = options.width, height = options.height;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options.fullscreen) {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
            width = mode.w;
            height = mode.h;
        }
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    } else {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  width, height, flags);
    if (!w->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(static_cast<SDL_Window*>(w->window_));
    if (!w->context_) {
        error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(w->window_), w->context_);
    w->setVsync(options.vsync);
    return w;
}

Window::~Window() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::width() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
    return h;
}

WindowEvents Window::poll() {
    WindowEvents out;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) out.closeRequested = true;
        if (e.type != SDL_WINDOWEVENT) continue;
        switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE: out.closeRequested = true; break;
            case SDL_WINDOWEVENT_FOCUS_LOST: out.focusLost = true; break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: out.focusGained = true; break;
            case SDL_WINDOWEVENT_MINIMIZED: out.minimised = true; minimised_ = true; break;
            case SDL_WINDOWEVENT_RESTORED: out.restored = true; minimised_ = false; break;
            case SDL_WINDOWEVENT_SIZE_CHANGED: out.resized = true; break;
            default: break;
        }
    }
    return out;
}

void Window::waitEvent() { SDL_WaitEvent(nullptr); }

void Window::swap() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_)); }

bool Window::setVsync(bool on) { return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0; }

}  // namespace dusk::window
