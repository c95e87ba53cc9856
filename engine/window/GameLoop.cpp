/*
 * Runs the windowed game one pass at a time. Events are drained first, and the window gets first
 * refusal of each, so the engine frame that follows already sees the new screen size and input.
 * Drawing, captures and the swap come after that frame. The engine, window and renderer are held
 * by reference and must outlive the loop.
 */
#include "engine/window/GameLoop.h"

#include "engine/core/Engine.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/Window.h"

#include <SDL.h>

namespace tw::window {

GameLoop::GameLoop(Engine& engine, Window& window, render::SceneRenderer& renderer)
    : engine_(engine), window_(window), renderer_(renderer) {
    renderer_.setUiSource([](Engine& e, int width, int height) -> const ui::UiDrawList* {
        return &ui::buildUiFrame(e, width, height);
    });
    engine_.part<ScreenCapture>().setServed(true);
    reportSize();
}

void GameLoop::reportSize() {
    engine_.setScreenSize(Vec2(static_cast<float>(window_.drawableWidth()),
                               static_cast<float>(window_.drawableHeight())));
}

bool GameLoop::runOnce() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) {
            closed_ = true;
        } else if (window_.handleEvent(event)) {
            reportSize();
        } else {
            // The target is looked up for each event, so a change made by setInputTarget applies
            // from the next event handled.
            devices_.handle(event, inputTarget_ != nullptr ? *inputTarget_ : engine_.input());
        }
    }
    // Tested before the frame, so a pass that sees the close event neither steps nor draws.
    if (closed_ || engine_.quitRequested()) {
        return false;
    }
    const std::uint64_t now = SDL_GetPerformanceCounter();
    // The first pass has no previous one to measure from: call it one 60 Hz frame.
    const double seconds = lastCounter_ == 0
                               ? 1.0 / 60.0
                               : static_cast<double>(now - lastCounter_) /
                                     static_cast<double>(SDL_GetPerformanceFrequency());
    // Stored before the frame runs, so the time spent stepping, drawing and swapping counts
    // towards the next pass.
    lastCounter_ = now;
    if (runner_) {
        runner_(seconds);
    } else {
        engine_.frame(static_cast<float>(seconds));
    }
    ++frames_;
    const int width = window_.drawableWidth();
    const int height = window_.drawableHeight();
    engine_.beginDraw();
    renderer_.render(engine_, width, height);
    renderer_.serveCaptures(engine_, width, height);
    engine_.endDraw();
    window_.swap();
    return !engine_.quitRequested();
}

void GameLoop::run() {
    while (runOnce()) {
    }
}

} // namespace tw::window
