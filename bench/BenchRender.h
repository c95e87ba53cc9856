#pragma once

#include "engine/render/Framebuffer.h"
#include "engine/render/GlApi.h"
#include "engine/render/SceneRenderer.h"
#include "engine/window/Window.h"

#include <benchmark/benchmark.h>
#include <functional>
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

    // Each frame in the loop, the GL driver waited for so the frame is done; the first frame,
    // which builds the GPU meshes, is left out. `between`, when given, runs before each frame
    // with the clocks stopped (the game's own frame, say). Register with renderTimes.
    void measure(benchmark::State& state, Engine& engine,
                 const std::function<void()>& between = {}) {
        renderer.render(engine, kWidth, kHeight);
        render::gl.Finish();
        double drawCalls = 0.0;
        double objects = 0.0;
        double triangles = 0.0;
        double culled = 0.0;
        for (auto _ : state) {
            if (between) {
                state.PauseTiming();
                between();
                state.ResumeTiming();
            }
            renderer.render(engine, kWidth, kHeight);
            render::gl.Finish();
            drawCalls += renderer.stats().drawCalls;
            objects += renderer.stats().instances;
            triangles += renderer.stats().triangles;
            culled += renderer.stats().culled;
        }
        // Averages over the frames: while driving, each frame sees a little more or less.
        const auto perFrame = [&state](double total) {
            return benchmark::Counter(total, benchmark::Counter::kAvgIterations);
        };
        state.counters["draw_calls"] = perFrame(drawCalls);
        state.counters["drawn_objects"] = perFrame(objects);
        state.counters["triangles"] = perFrame(triangles);
        state.counters["culled_objects"] = perFrame(culled);
    }

    ~RenderTarget() { render::Framebuffer::bindDefault(); }

    render::SceneRenderer renderer;

private:
    render::Framebuffer target_;
};

// What a player waits for: the time column is wall time per frame and the CPU column the whole
// process's CPU time, the software renderer's raster threads included: `->Apply(renderTimes)`.
inline void renderTimes(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
}

} // namespace tw::bench
