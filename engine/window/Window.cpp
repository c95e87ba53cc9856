#include "engine/window/Window.h"

#include "engine/render/GlApi.h"

#include <SDL.h>
#include <cstdlib>
#include <dlfcn.h>
#include <malloc.h>

namespace tw::window {

namespace {

#if defined(__SANITIZE_ADDRESS__)
// Mesa unloads its driver (and, under SDL's off-screen driver, its EGL library) when the last
// context goes, and LeakSanitizer then reports their allocations as leaks it cannot name.
// Keeping them loaded for the whole process avoids that.
void keepGlDriverLoaded() {
    static const bool done = [] {
        for (const char* path :
             {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
              "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so", "/usr/lib/dri/swrast_dri.so"}) {
            if (dlopen(path, RTLD_NOW | RTLD_NODELETE) != nullptr) {
                break;
            }
        }
        return dlopen("libEGL_mesa.so.0", RTLD_NOW | RTLD_NODELETE) != nullptr;
    }();
    static_cast<void>(done);
}
#else
void keepGlDriverLoaded() {}
#endif

void* loadProc(const char* name) {
    return SDL_GL_GetProcAddress(name);
}

SDL_GLContext createContext(SDL_Window* window, bool es) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    return SDL_GL_CreateContext(window);
}

// Mesa's software renderer allocates and frees scratch buffers of megabytes for every frame.
// By default the C library hands such memory back to the kernel at once and takes it again
// (zeroed) on the next frame, which costs more than the drawing. Keep it in the process.
void keepFreedMemoryForReuse() {
    static const bool done = [] {
        constexpr int kBytes = 256 * 1024 * 1024;
        return mallopt(M_TRIM_THRESHOLD, kBytes) == 1 &&
               mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024) == 1;
    }();
    static_cast<void>(done);
}

// Why no on-screen display can be had, or empty when one may: SDL_VIDEODRIVER set on purpose
// is honoured, otherwise a desktop display must be named. `named` says which, for errors.
std::string missingDisplay(std::string& named) {
    if (const char* driver = std::getenv("SDL_VIDEODRIVER"); driver != nullptr && *driver != '\0') {
        return {};
    }
    const auto value = [](const char* variable) {
        const char* text = std::getenv(variable);
        return std::string(text != nullptr ? text : "");
    };
    // Only the desktop drivers whose display is named: SDL would otherwise fall back to
    // drawing off-screen, and a driver without its display prints its own complaints.
    std::string drivers;
    if (const std::string wayland = value("WAYLAND_DISPLAY"); !wayland.empty()) {
        drivers = "wayland";
        named = "WAYLAND_DISPLAY=" + wayland;
    }
    if (const std::string x11 = value("DISPLAY"); !x11.empty()) {
        drivers += drivers.empty() ? "x11" : ",x11";
        named += (named.empty() ? "DISPLAY=" : " or DISPLAY=") + x11;
    }
    if (drivers.empty()) {
        return "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    return {};
}

} // namespace

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string& error) {
    keepGlDriverLoaded();
    keepFreedMemoryForReuse();
    std::string display;
    if (options.onScreen) {
        if (error = missingDisplay(display); !error.empty()) {
            return nullptr;
        }
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = display.empty() ? std::string("no display: ") + SDL_GetError()
                                : "no display answers at " + display;
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // No high-DPI drawable: the UI, the input and the renderer then share one pixel grid.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (w->window_ == nullptr) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    w->es_ = options.es;
    w->context_ = createContext(w->window_, w->es_);
    if (w->context_ == nullptr) {
        w->es_ = !w->es_;
        w->context_ = createContext(w->window_, w->es_);
    }
    if (w->context_ == nullptr) {
        error = std::string("no OpenGL 3.3 or OpenGL ES 3.0 context: ") + SDL_GetError();
        return nullptr;
    }
    if (!render::loadGl(loadProc, error)) {
        return nullptr;
    }
    w->fullscreen_ = options.fullscreen;
    w->setVsync(options.vsync);
    w->refreshSize();
    return w;
}

Window::~Window() {
    if (context_ != nullptr) {
        SDL_GL_DeleteContext(context_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::handleEvent(const SDL_Event& event) {
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && event.key.repeat == 0) {
        setFullscreen(!fullscreen_);
        return true;
    }
    if (event.type == SDL_WINDOWEVENT && event.window.windowID == SDL_GetWindowID(window_) &&
        (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
         event.window.event == SDL_WINDOWEVENT_RESIZED)) {
        refreshSize();
        return true;
    }
    return false;
}

void Window::setFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
        fullscreen_ = on;
    }
    refreshSize();
}

bool Window::setVsync(bool on) {
    return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
}

void Window::refreshSize() {
    SDL_GetWindowSize(window_, &width_, &height_);
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
}

void Window::swap() {
    SDL_GL_SwapWindow(window_);
}

} // namespace tw::window
