#include "engine/audio/AudioDevice.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// Runs against SDL's dummy driver (ctest sets it; set here too for runs by hand), which
// accepts any format and consumes samples in real time without making a sound.
TEST(AudioDevice, OpensTheDummyOutputAndClosesCleanly) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string error;
    auto device = tw::audio::AudioDevice::open(error);
    ASSERT_TRUE(device) << error;
    EXPECT_EQ(device->driverName(), "dummy");
    EXPECT_GT(device->mixer().outputRate(), 0);
    auto clip = std::make_shared<tw::audio::AudioClip>();
    clip->sampleRate = 22050;
    clip->samples.assign(2205, 0.1f);
    EXPECT_NE(device->mixer().play(clip, {}), 0u);
    device.reset();

    // A second device after the first: SDL's audio subsystem is counted, not torn down twice.
    auto again = tw::audio::AudioDevice::open(error);
    EXPECT_TRUE(again) << error;
}

} // namespace
