/*
 * Reads each listed sound from the assets folder with readWavFile and checks its format, length
 * and loudness. Adding a sound to the game means adding its name, without .wav, to the list at the
 * end.
 */
#include "engine/audio/WavReader.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// The sounds the game's components play; each must load as a short, small, audible clip.
class GameSound : public testing::TestWithParam<const char*> {};

TEST_P(GameSound, LoadsAsAShortAudibleMonoClip) {
    const auto path = std::filesystem::path(TARNWHEEL_SOURCE_DIR) / "assets" / "sounds" /
                      (std::string(GetParam()) + ".wav");
    const auto result = tw::audio::readWavFile(path);
    ASSERT_TRUE(result.clip) << result.error;
    const auto& clip = *result.clip;
    EXPECT_EQ(clip.channels, 1);
    EXPECT_EQ(clip.sampleRate, 22050);
    // The bounds catch a clip that is practically empty and one too long for a short effect.
    EXPECT_GT(clip.seconds(), 0.02);
    EXPECT_LT(clip.seconds(), 2.5);
    float peak = 0;
    for (float s : clip.samples) {
        // The absolute value counts swings below zero too, so a wave that peaks on its negative
        // side is measured rightly.
        peak = std::max(peak, std::abs(s));
    }
    EXPECT_GT(peak, 0.2f);
    EXPECT_LT(peak, 1.0f) << "normalised below full scale, so it does not clip";
}

INSTANTIATE_TEST_SUITE_P(Assets, GameSound,
                         testing::Values("engine_idle", "engine_rev", "skid", "crash", "explosion",
                                         "missile_whistle", "coin", "button_click", "checkpoint",
                                         "win", "lose", "countdown_beep", "water_splash", "gate",
                                         "horn"));

} // namespace
