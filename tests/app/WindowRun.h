#pragma once

#include "app/HeadlessRun.h"
#include "app/WindowRecording.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace tw::test {

// The mission panel's start button, where a finger would touch it.
inline std::optional<Vec2> startButton(Engine& engine) {
    engine.part<ui::UiSystem>().buildDrawList(1280, 720);
    for (ui::Button* button : engine.findObjectsOfType<ui::Button>()) {
        for (const MethodCall& call : button->onClick) {
            const auto* rect = button->object().getComponent<ui::RectTransform>();
            if (call.method == "StartGame" && rect != nullptr) {
                const ui::UiRect& r = rect->screenRect();
                return Vec2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
            }
        }
    }
    return std::nullopt;
}

// A player's run of `frames` frames of uneven length in a window on level 1, as the window
// records it: a touch on the start button at frame 30, then `play` feeds the input of each frame.
inline app::Replay recordWindowRun(const app::GameSetup& setup, int frames,
                                   const std::function<void(Input&, int)>& play,
                                   const std::function<void(Engine&)>& atTheEnd = {}) {
    std::string error;
    auto engine = app::makeGameEngine(setup, false, error);
    EXPECT_NE(engine, nullptr) << error;
    if (engine == nullptr) {
        return {};
    }
    app::WindowRecording recording(*engine, setup, app::gameHooks());
    EXPECT_TRUE(app::startGame(*engine, setup));
    recording.started();
    constexpr std::array<double, 5> kFrameLengths = {0.0164, 0.0171, 0.0169, 0.0333, 0.0158};
    Input& input = engine->input();
    for (int frame = 0; frame < frames; ++frame) {
        if (frame == 30) {
            const auto start = startButton(*engine);
            EXPECT_TRUE(start.has_value());
            input.touchAt(0, start.value_or(Vec2(0.0f)));
        } else if (frame == 32) {
            input.liftTouch(0);
        }
        play(input, frame);
        recording.frame(kFrameLengths[static_cast<std::size_t>(frame) % kFrameLengths.size()]);
    }
    if (atTheEnd) {
        atTheEnd(*engine);
    }
    return recording.finish();
}

} // namespace tw::test
