#pragma once

#include "engine/render/Framebuffer.h"
#include "engine/render/GlApi.h"
#include "engine/render/SceneRenderer.h"
#include "engine/window/Window.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace tw::bench {

// A hidden window's GL context and a 1280×720 off-screen target to render into; the benchmark
// is skipped with the reason where no display or GL is available.
class RenderTarget {
    // Declared first so the GL context outlives every GL object of the members below.
    std::unique_ptr<window::Window> window_;

public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;

    bool open(benchmark::State& state) {
        window::WindowOptions options;
        options.width = 64;
        options.height = 64;
        options.hidden = true;
        options.vsync = false;
        std::string error;
        window_ = window::Window::open(options, error);
        if (window_ == nullptr) {
            state.SkipWithError(("no display to render on: " + error).c_str());
            return false;
        }
        if (!renderer.init(error) || !target_.create(kWidth, kHeight, error)) {
            state.SkipWithError(error.c_str());
            return false;
        }
        target_.bind();
        return true;
    }

    // CPU time of each frame in the loop, the GL driver waited for so the frame is done; the
    // first frame, which builds the GPU meshes, is left out.
    void measure(benchmark::State& state, Engine& engine) {
        renderer.render(engine, kWidth, kHeight);
        render::gl.Finish();
        for (auto _ : state) {
            renderer.render(engine, kWidth, kHeight);
            render::gl.Finish();
        }
        state.counters["draw_calls"] = renderer.stats().drawCalls;
        state.counters["drawn_objects"] = renderer.stats().instances;
        state.counters["triangles"] = renderer.stats().triangles;
        state.counters["culled_objects"] = renderer.stats().culled;
    }

    ~RenderTarget() { render::Framebuffer::bindDefault(); }

    render::SceneRenderer renderer;

private:
    render::Framebuffer target_;
};

} // namespace tw::bench
