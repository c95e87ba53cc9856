/*
 * Drives a real SDL window with made-up events. The window tests hand events straight to the
 * window and check whether it takes them; the loop tests push them onto SDL's queue, where
 * runOnce() finds them, and then check the engine, the frame count and the return value. The loop
 * tests empty the queue first, because creating a window leaves events of its own there.
 */
#include "GlTestWindow.h"
#include "engine/harness/Harness.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/window/GameLoop.h"

#include <SDL.h>

namespace tw::window {
namespace {

using render::testing::GlTest;

// Zeroed first, so the fields a test does not set have known values. A repeat of 0 marks a fresh
// press.
SDL_Event keyDown(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = 0;
    return e;
}

class WindowTest : public GlTest {};

TEST_F(WindowTest, F11TogglesFullscreenAndOtherKeysAreNotTaken) {
    ASSERT_FALSE(window_->fullscreen());
    EXPECT_TRUE(window_->handleEvent(keyDown(SDLK_F11)));
    EXPECT_TRUE(window_->fullscreen());
    EXPECT_TRUE(window_->handleEvent(keyDown(SDLK_F11)));
    EXPECT_FALSE(window_->fullscreen());
    SDL_Event held = keyDown(SDLK_F11);
    held.key.repeat = 1;
    EXPECT_FALSE(window_->handleEvent(held)) << "a held key toggles once";
    EXPECT_FALSE(window_->handleEvent(keyDown(SDLK_UP))) << "game keys go on to the input";
    EXPECT_GT(window_->drawableWidth(), 0);
}

class GameLoopTest : public GlTest {
protected:
    static void SetUpTestSuite() {
        GlTest::SetUpTestSuite();
        render::registerRenderTypes();
    }
};

TEST_F(GameLoopTest, RunsEngineFramesFeedsKeysAndStopsOnQuit) {
    Harness h;
    render::SceneRenderer renderer;
    std::string error;
    ASSERT_TRUE(renderer.init(error)) << error;
    GameLoop loop(h.engine(), *window_, renderer);
    // Building the loop is enough to pass the window's size to the engine; no frame has run yet.
    EXPECT_EQ(h->screenSize(), Vec2(static_cast<float>(window_->drawableWidth()),
                                    static_cast<float>(window_->drawableHeight())));
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event space = keyDown(SDLK_SPACE);
    // SDL copies the event into its queue, so a local variable will do.
    SDL_PushEvent(&space);
    ASSERT_TRUE(loop.runOnce());
    EXPECT_EQ(h->time().frameCount(), 1u);
    EXPECT_TRUE(h->input().key("space")) << "held after the frame that saw it go down";
    ASSERT_TRUE(loop.runOnce());
    EXPECT_EQ(loop.frames(), 2u);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // The quit event ends the call before a frame is counted, so the total stays at two.
    EXPECT_FALSE(loop.runOnce());
    EXPECT_EQ(loop.frames(), 2u) << "no frame after the window closed";
}

TEST_F(GameLoopTest, ServesScreenshotsAndEndsWhenTheGameQuits) {
    Harness h;
    render::SceneRenderer renderer;
    std::string error;
    ASSERT_TRUE(renderer.init(error)) << error;
    GameLoop loop(h.engine(), *window_, renderer);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    const auto file = h.dataFolder() / "shot.png";
    h->part<ScreenCapture>().capture(file, 2);
    // One pass must both run the frame and write the requested picture.
    ASSERT_TRUE(loop.runOnce());
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(h.logged("no window renders"), 0);
    // Here the engine itself asks to stop, without an SDL event.
    h->quit();
    EXPECT_FALSE(loop.runOnce());
}

} // namespace
} // namespace tw::window
