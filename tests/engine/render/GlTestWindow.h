#pragma once

#include "engine/render/Framebuffer.h"
#include "engine/window/Window.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace tw::render::testing {

// One hidden window per test suite gives the GL context. Without an X server SDL's
// off-screen driver serves the same Mesa renderer.
class GlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { openWindow(false); }
    static void TearDownTestSuite() { window_.reset(); }

    static void openWindow(bool es) {
        if (std::getenv("DISPLAY") == nullptr && std::getenv("SDL_VIDEODRIVER") == nullptr) {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        }
        window::WindowOptions options;
        options.width = 320;
        options.height = 240;
        options.hidden = true;
        options.vsync = false;
        options.es = es;
        window_ = window::Window::open(options, openError_);
    }

    void SetUp() override { ASSERT_NE(window_, nullptr) << openError_; }

    static inline std::unique_ptr<window::Window> window_;
    static inline std::string openError_;
};

} // namespace tw::render::testing
