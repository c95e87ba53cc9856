/*
 * Times two separate costs: rebuilding the draw list of a crowded HUD, and mixing sixteen voices
 * of sound. HudScene builds its canvas once and keeps a pointer to one label, whose text the
 * benchmark rewrites before each timed rebuild. The list is laid out for a 1280 by 720 screen but
 * not drawn, so no window is opened. The mixer benchmark uses no engine and plays a clip it
 * generates itself.
 */
#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// A busy in-level screen: 60 buttons with pictures-less images and a label each, 20 plain
// labels, two filled progress images. The clock label changes every frame, like the timer.
struct HudScene {
    tw::Engine engine;
    // Points at the text of the label Info0, set by the constructor. The object belongs to the
    // engine above, so the pointer is good only while that object lives.
    tw::ui::Text* clock = nullptr;

    HudScene() {
        tw::SceneObject& canvas = engine.createObject("Canvas");
        canvas.addComponent<tw::ui::Canvas>();
        auto place = [&](tw::SceneObject& object, float x, float y, float w, float h) {
            auto& rect = object.addComponent<tw::ui::RectTransform>();
            // Both anchors and the pivot are the same corner, (0, 0), so x and y are plain offsets
            // from that corner of the parent and w and h are the plain size.
            rect.anchorMin = rect.anchorMax = rect.pivot = tw::Vec2(0.0f);
            rect.anchoredPosition = tw::Vec2(x, y);
            rect.sizeDelta = tw::Vec2(w, h);
        };
        for (int i = 0; i < 60; ++i) {
            tw::SceneObject& button = engine.createObject("Button" + std::to_string(i));
            button.transform().setParent(&canvas.transform());
            // Ten columns and six rows; i / 10 is meant to be a whole-number division. Button 23
            // is column 3 of row 2, at x = 395 and y = 360. The last column ends at 1255, inside
            // the 1280 width.
            place(button, 20.0f + (i % 10) * 125.0f, 200.0f + (i / 10) * 80.0f, 110, 60);
            button.addComponent<tw::ui::Image>();
            button.addComponent<tw::ui::Button>();
            tw::SceneObject& label = engine.createObject("Label");
            label.transform().setParent(&button.transform());
            place(label, 0, 0, 110, 60);
            auto& text = label.addComponent<tw::ui::Text>();
            // Even buttons have Chinese labels and odd ones Latin, so the text work covers both
            // scripts.
            text.text = i % 2 == 0 ? "关卡 " + std::to_string(i + 1) : "LEVEL " + std::to_string(i);
            text.fontSize = 20;
            text.alignment = tw::ui::TextAnchor::MiddleCenter;
        }
        for (int i = 0; i < 20; ++i) {
            tw::SceneObject& label = engine.createObject("Info" + std::to_string(i));
            label.transform().setParent(&canvas.transform());
            // Four columns and five rows. The last row ends at y = 168, clear of the buttons,
            // which begin at 200.
            place(label, 20.0f + (i % 4) * 300.0f, 20.0f + (i / 4) * 30.0f, 280, 28);
            auto& text = label.addComponent<tw::ui::Text>();
            text.text = "驾驶军用车辆探索军事基地。";
            text.fontSize = 18;
            if (i == 0) {
                clock = &text;
            }
        }
        for (int i = 0; i < 2; ++i) {
            tw::SceneObject& ring = engine.createObject("Ring");
            ring.transform().setParent(&canvas.transform());
            place(ring, 1000.0f + i * 130.0f, 600, 100, 100);
            auto& image = ring.addComponent<tw::ui::Image>();
            image.type = tw::ui::ImageType::Filled;
            image.setFillAmount(0.37f);
        }
    }
};

void BM_UiBuildDrawList_Hud(benchmark::State& state) {
    HudScene hud;
    tw::ui::UiSystem& ui = hud.engine.part<tw::ui::UiSystem>();
    ui.buildDrawList(1280, 720); // rasterise the glyphs once, as the first frame does
    int frame = 0;
    std::size_t batches = 0;
    for (auto _ : state) {
        char clock[16];
        // The frame number stands in for seconds: frame 75 gives "01 : 15", and the clock wraps
        // after 3600. Both parts stay below 60, so the text is always 7 characters and fits the
        // buffer with its terminator.
        std::snprintf(clock, sizeof clock, "%02d : %02d", frame / 60 % 60, frame % 60);
        hud.clock->text = clock;
        const tw::ui::UiDrawList& list = ui.buildDrawList(1280, 720);
        benchmark::DoNotOptimize(list.vertices.data());
        // Copied out because the list reference ends with the iteration, while the counter is
        // written after the loop.
        batches = list.batches.size();
        ++frame;
    }
    state.counters["batches"] = static_cast<double>(batches);
}
BENCHMARK(BM_UiBuildDrawList_Hud)->Unit(benchmark::kMicrosecond);

void BM_AudioMix_16Voices(benchmark::State& state) {
    tw::audio::AudioMixer mixer(44100);
    auto clip = std::make_shared<tw::audio::AudioClip>();
    // Half the mixer's 44100, so at its natural speed each clip sample has to cover two output
    // frames. The 22050 samples last one second.
    clip->sampleRate = 22050;
    clip->samples.resize(22050);
    for (std::size_t i = 0; i < clip->samples.size(); ++i) {
        // A steady tone: 0.05 radians a sample at 22050 samples a second is about 175 Hz.
        clip->samples[i] = 0.1f * std::sin(static_cast<float>(i) * 0.05f);
    }
    // The voices share one clip through the shared pointer, so the samples are not generated or
    // stored sixteen times here.
    for (int i = 0; i < 16; ++i) {
        mixer.play(clip, tw::audio::VoiceSettings{0.5f, true});
    }
    // Two floats for each of 1024 frames. The mix call below takes the count in frames, not
    // floats, so the buffer must hold twice that number. One call makes about 23 ms of sound at
    // 44100 Hz.
    std::vector<float> out(1024 * 2);
    for (auto _ : state) {
        mixer.mix(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_AudioMix_16Voices)->Unit(benchmark::kMicrosecond);

} // namespace
