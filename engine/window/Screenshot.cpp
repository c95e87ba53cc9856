/*
 * Plays an engine without a visible window and writes one picture of the result. A small hidden
 * window supplies the GL context, the scene is loaded and stepped in fixed frames, and the
 * renderer then captures at the job's size. Each failure returns false at once.
 */
#include "engine/window/Screenshot.h"

#include "engine/core/Engine.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/Window.h"

#include <cmath>
#include <cstdlib>

namespace tw::window {

bool takeScreenshot(Engine& engine, const ScreenshotJob& job, std::string& error) {
    if (job.width <= 0 || job.height <= 0) {
        error = "screenshot size must be positive";
        return false;
    }
    // Must happen before Window::open starts SDL's video, which reads this variable. A driver
    // already chosen in the environment is left alone.
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr &&
        std::getenv("SDL_VIDEODRIVER") == nullptr) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    // The picture is drawn off-screen at its own size, so the window only lends its context.
    WindowOptions options;
    options.width = 64;
    options.height = 64;
    options.hidden = true;
    options.vsync = false;
    auto window = Window::open(options, error);
    if (window == nullptr) {
        return false;
    }
    // Declared after the window, so it is destroyed first, while the GL context still exists.
    render::SceneRenderer renderer;
    if (!renderer.init(error)) {
        return false;
    }
    renderer.setUiSource([](Engine& e, int width, int height) -> const ui::UiDrawList* {
        return &ui::buildUiFrame(e, width, height);
    });
    // Set before loading, so the scene and its UI see the picture's size and not the window's
    // 64x64.
    engine.setScreenSize(Vec2(static_cast<float>(job.width), static_cast<float>(job.height)));
    if (!job.scene.empty()) {
        if (const Status loaded = engine.scenes().loadNow(job.scene); !loaded) {
            error = "scene \"" + job.scene + "\": " + loaded.message();
            return false;
        }
    }
    constexpr float kStep = 0.02f;
    // Part steps round up: 0.05 s is 2.5 steps and plays 3 frames. Negative seconds count as zero.
    const auto frames = static_cast<long>(std::ceil(std::max(job.seconds, 0.0) / kStep - 1e-9));
    // One frame at least, so every component has started before the picture.
    for (long i = 0; i < std::max(frames, 1L); ++i) {
        if (job.beforeFrame && !job.beforeFrame(error)) {
            return false;
        }
        engine.frame(kStep);
    }
    return renderer.capture(engine, job.width, job.height, 1, job.out, error);
}

} // namespace tw::window
