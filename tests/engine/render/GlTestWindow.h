#pragma once

#include "engine/render/Framebuffer.h"
#include "engine/render/GlApi.h"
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

    void SetUp() override {
        ASSERT_NE(window_, nullptr) << openError_;
        resetGlState();
    }

    // The suite shares one context: each test starts from GL's own defaults, not from what the
    // test before it left, so a pass that relies on inherited state fails in every order.
    static void resetGlState() {
        using render::gl;
        for (const GLenum capability :
             {GL_CULL_FACE, GL_DEPTH_TEST, GL_BLEND, GL_SCISSOR_TEST, GL_POLYGON_OFFSET_FILL}) {
            gl.Disable(capability);
        }
        gl.CullFace(GL_BACK);
        gl.FrontFace(GL_CCW);
        gl.DepthFunc(GL_LESS);
        gl.DepthMask(GL_TRUE);
        gl.BlendFunc(GL_ONE, GL_ZERO);
        gl.PolygonOffset(0.0f, 0.0f);
        gl.UseProgram(0);
        gl.BindVertexArray(0);
        Framebuffer::bindDefault();
    }

    static inline std::unique_ptr<window::Window> window_;
    static inline std::string openError_;
};

} // namespace tw::render::testing
