#pragma once

#include <memory>
#include <string>

union SDL_Event;
struct SDL_Window;

namespace tw::window {

struct WindowOptions {
    std::string title = "Tarnwheel";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool hidden = false; // for captures and tests: a context without showing anything
    bool es = false;     // ask for OpenGL ES 3.0 first, as on a phone
    // Refuse SDL's off-screen and dummy drivers unless SDL_VIDEODRIVER asks for one: a game
    // nobody can see must not run as if it had a window.
    bool onScreen = false;
};

// The game's SDL window with its GL context (3.3 core, or ES 3.0 where only that exists).
// The context is current on the calling thread for the window's whole life.
class Window {
public:
    static std::unique_ptr<Window> open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // F11 toggles fullscreen, size changes update the drawable size. True if it was ours.
    bool handleEvent(const SDL_Event& event);
    void setFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    // Vsync may be refused by the driver; returns whether it is now as asked.
    bool setVsync(bool on);

    int drawableWidth() const { return drawableWidth_; }
    int drawableHeight() const { return drawableHeight_; }
    // Window size in the units the UI's pixel coordinates use.
    int width() const { return width_; }
    int height() const { return height_; }
    bool es() const { return es_; }

    void swap();
    SDL_Window* sdl() const { return window_; }

private:
    Window() = default;
    void refreshSize();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool es_ = false;
    int width_ = 0;
    int height_ = 0;
    int drawableWidth_ = 0;
    int drawableHeight_ = 0;
};

} // namespace tw::window
