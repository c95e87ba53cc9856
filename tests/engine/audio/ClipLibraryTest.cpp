/*
 * Checks how ClipLibrary finds clips by name under its root folder, and how distanceGain fades a
 * sound. Loading reads real files from assets; a failed load gives no clip and an error that tells
 * why.
 */
#include "engine/audio/ClipLibrary.h"

#include "engine/audio/Falloff.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using tw::audio::ClipLibrary;

const std::filesystem::path kAssets = std::filesystem::path(TARNWHEEL_SOURCE_DIR) / "assets";

TEST(ClipLibrary, LoadsAClipOnceByItsName) {
    ClipLibrary library(kAssets);
    const auto first = library.load("sounds/coin.wav");
    ASSERT_TRUE(first.clip) << first.error;
    EXPECT_EQ(first.clip->name, "sounds/coin.wav");
    // The same pointer comes back, so the second load shares the first clip and does not build
    // another.
    EXPECT_EQ(library.load("sounds/coin.wav").clip, first.clip);
}

TEST(ClipLibrary, ReportsAMissingClip) {
    ClipLibrary library(kAssets);
    const auto result = library.load("sounds/no_such_sound.wav");
    EXPECT_FALSE(result.clip);
    EXPECT_NE(result.error.find("no_such_sound.wav"), std::string::npos) << result.error;
}

class ClipOutsideAssets : public testing::TestWithParam<const char*> {};

TEST_P(ClipOutsideAssets, IsRefusedWithoutReading) {
    // The root is assets/sounds, so ../sounds/coin.wav leads to a file that exists. It is refused
    // for leaving the root on its way, not for being absent.
    ClipLibrary library(kAssets / "sounds");
    const auto result = library.load(GetParam());
    EXPECT_FALSE(result.clip);
    EXPECT_NE(result.error.find("outside the assets folder"), std::string::npos) << result.error;
}

INSTANTIATE_TEST_SUITE_P(Names, ClipOutsideAssets,
                         testing::Values("../sounds/coin.wav", "/etc/passwd",
                                         "x/../../sounds/coin.wav", ""));

struct FalloffCase {
    float distance, expected;
};

class DistanceGain : public testing::TestWithParam<FalloffCase> {};

// Up to 2 the gain is 1, then it is 2 / distance: 0.5 at 4 and 0.04 at 50. At 100 it is still
// 0.02, and beyond that it drops straight to 0.
TEST_P(DistanceGain, FallsWithDistanceBetweenTheLimits) {
    EXPECT_FLOAT_EQ(tw::audio::distanceGain(GetParam().distance, 2.0f, 100.0f),
                    GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Distances, DistanceGain,
                         testing::Values(FalloffCase{0.0f, 1.0f}, FalloffCase{2.0f, 1.0f},
                                         FalloffCase{4.0f, 0.5f}, FalloffCase{50.0f, 0.04f},
                                         FalloffCase{100.0f, 0.02f}, FalloffCase{100.5f, 0.0f},
                                         FalloffCase{INFINITY, 0.0f}));

} // namespace
