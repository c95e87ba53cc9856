/*
 * Drives AudioSource and AudioListener inside a Harness, with the real clips from the assets
 * folder. A test adds a source to the scene, plays it, lets the Harness run for a while and asks
 * whether it still sounds; the expected answers come from the clip's length plus any delay,
 * divided by the pitch. Sources play as voices of the mixer in AudioSystem, whose master volume is
 * the listener's volume. The last test alone opens a sound device, on SDL's dummy driver.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/harness/Harness.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using tw::audio::AudioListener;
using tw::audio::AudioSource;
using tw::audio::AudioSystem;

tw::HarnessOptions withAssets() {
    tw::HarnessOptions options;
    options.assetFolder = std::filesystem::path(TARNWHEEL_SOURCE_DIR) / "assets";
    return options;
}

class AudioSourceTest : public testing::Test {
protected:
    // Runs before the first Harness of the suite is built. The derived fixtures inherit it, so it
    // can run several times in one process and the registration has to bear that.
    static void SetUpTestSuite() { tw::audio::registerAudioTypes(); }

    AudioSource& source(const char* clip, const char* name = "Speaker") {
        AudioSource& s = h.add<AudioSource>(name);
        s.clip = clip;
        return s;
    }

    // Each test gets its own Harness, so volumes, voices and log lines do not carry over to the
    // next.
    tw::Harness h{withAssets()};
};

struct VolumeCase {
    float set, read;
};

class ListenerVolume : public AudioSourceTest, public testing::WithParamInterface<VolumeCase> {};

// No AudioListener is in the scene here: the volume belongs to the engine, starts at 1 and goes
// straight to the mixer.
TEST_P(ListenerVolume, IsGlobalAndClampedToZeroToOne) {
    EXPECT_FLOAT_EQ(AudioListener::volume(h.engine()), 1.0f);
    AudioListener::setVolume(h.engine(), GetParam().set);
    EXPECT_FLOAT_EQ(AudioListener::volume(h.engine()), GetParam().read);
    EXPECT_FLOAT_EQ(h->part<AudioSystem>().mixer().masterVolume(), GetParam().read);
}

class SourceVolume : public AudioSourceTest, public testing::WithParamInterface<VolumeCase> {};

TEST_P(SourceVolume, IsClampedToZeroToOneWhilePlayingOrNot) {
    AudioSource& horn = source("sounds/horn.wav");
    horn.setVolume(GetParam().set);
    EXPECT_FLOAT_EQ(horn.volume(), GetParam().read);
    horn.play();
    horn.setVolume(0.5f);
    // A step may overshoot: 0.5 + 1.5 has to stop at 1, and 0.5 - 1 at 0.
    horn.setVolume(horn.volume() + GetParam().set); // how a fade steps it
    EXPECT_GE(horn.volume(), 0.0f);
    EXPECT_LE(horn.volume(), 1.0f);
    // Without a listener distance takes nothing away, so the heard volume is the source's own.
    EXPECT_FLOAT_EQ(horn.heardVolume(), horn.volume());
}

const auto kVolumes =
    testing::Values(VolumeCase{0.3f, 0.3f}, VolumeCase{1.0f, 1.0f}, VolumeCase{1.5f, 1.0f},
                    VolumeCase{-1.0f, 0.0f}, VolumeCase{0.0f, 0.0f});
INSTANTIATE_TEST_SUITE_P(Values, ListenerVolume, kVolumes);
INSTANTIATE_TEST_SUITE_P(Values, SourceVolume, kVolumes);

TEST_F(AudioSourceTest, AOneShotPlaysForTheLengthOfItsClip) {
    AudioSource& coin = source("sounds/coin.wav"); // 0.38 s
    EXPECT_FALSE(coin.isPlaying());
    coin.play();
    EXPECT_TRUE(coin.isPlaying());
    // 0.3 s falls inside the 0.38 s clip, and 0.5 s in total lies past it.
    h.runFor(0.3);
    EXPECT_TRUE(coin.isPlaying());
    h.runFor(0.2);
    EXPECT_FALSE(coin.isPlaying());
}

TEST_F(AudioSourceTest, APlayAfterADelayCountsAsPlayingWhileItWaits) {
    AudioSource& skid = source("sounds/coin.wav");
    skid.playDelayed(0.2f);
    h.runFor(0.5);
    EXPECT_TRUE(skid.isPlaying()) << "0.2 s of waiting and 0.38 s of sound";
    h.runFor(0.2);
    EXPECT_FALSE(skid.isPlaying());
}

TEST_F(AudioSourceTest, TheDelayRunsOnRealTimeWhileTheGameIsPaused) {
    AudioSource& skid = source("sounds/coin.wav");
    // In the 0.7 s run a delay on game time would advance by just 0.0007 s and still be waiting.
    // On real time the wait and the sound are over after 0.58 s.
    h->time().setTimeScale(0.001f);
    skid.playDelayed(0.2f);
    h.runFor(0.7);
    EXPECT_FALSE(skid.isPlaying());
}

TEST_F(AudioSourceTest, ALoopPlaysUntilStoppedAndPlayRestartsIt) {
    AudioSource& engine = source("sounds/engine_idle.wav");
    engine.loop = true;
    engine.play();
    h.runFor(2.5);
    EXPECT_TRUE(engine.isPlaying());
    // The loop field was set before the start; setLoop also reaches the voice that is already
    // playing, which then finishes its current pass.
    engine.setLoop(false);
    h.runFor(1.1);
    EXPECT_FALSE(engine.isPlaying()) << "the clip runs out once the loop is off";
    engine.setLoop(true);
    engine.play();
    // The second play replaces the first voice, so the count stays at 1 instead of two copies
    // sounding together.
    engine.play();
    EXPECT_EQ(h->part<AudioSystem>().mixer().voiceCount(), 1u) << "a source plays one clip";
    engine.stop();
    EXPECT_FALSE(engine.isPlaying());
}

TEST_F(AudioSourceTest, DisablingStopsItAndPlayOnAwakeStartsItWhenEnabled) {
    AudioSource& horn = source("sounds/engine_rev.wav");
    horn.loop = true;
    horn.playOnAwake = true;
    // playOnAwake was set after the component had been added, so the first start is made by hand.
    horn.play();
    horn.object().setActive(false);
    EXPECT_FALSE(horn.isPlaying());
    // The start comes from playOnAwake alone, as nothing calls play again.
    horn.object().setActive(true);
    EXPECT_TRUE(horn.isPlaying());
    // Disabling just the component stops the sound as well, with its object still active.
    horn.setEnabled(false);
    EXPECT_FALSE(horn.isPlaying());
}

TEST_F(AudioSourceTest, AMissingClipIsLoggedAndPlaysNothing) {
    AudioSource& broken = source("sounds/no_such.wav");
    broken.play();
    EXPECT_FALSE(broken.isPlaying());
    EXPECT_EQ(h.logged("no_such.wav"), 1);
}

TEST_F(AudioSourceTest, PitchIsKeptWithinItsRangeAndShortensTheClip) {
    AudioSource& coin = source("sounds/coin.wav"); // 0.38 s
    // setPitch clamps to 0.1..4, and pitch gives back the clamped value.
    coin.setPitch(9.0f);
    EXPECT_FLOAT_EQ(coin.pitch(), 4.0f);
    coin.setPitch(-1.0f);
    EXPECT_FLOAT_EQ(coin.pitch(), 0.1f);
    coin.setPitch(2.0f);
    coin.play();
    h.runFor(0.24);
    EXPECT_FALSE(coin.isPlaying()) << "twice as fast, over in 0.19 s";
}

TEST_F(AudioSourceTest, BindingsPlayAndStopItByName) {
    AudioSource& click = source("sounds/button_click.wav");
    EXPECT_TRUE(click.callMethod("Play"));
    EXPECT_TRUE(click.isPlaying());
    EXPECT_TRUE(click.callMethod("Stop"));
    EXPECT_FALSE(click.isPlaying());
    EXPECT_TRUE(click.callMethod("PlayDelayed", tw::Argument(0.5f)));
    // The delay of 0.5 s has not passed yet; a waiting source counts as playing.
    EXPECT_TRUE(click.isPlaying());
}

struct FalloffCase {
    const char* name;
    bool listener;
    float distance;
    float spatialBlend;
    float heard; // share of the source's volume
};

class Falloff : public AudioSourceTest, public testing::WithParamInterface<FalloffCase> {};

// The share is minDistance / distance, mixed with 1 by spatialBlend. At distance 4 it is 2 / 4 =
// 0.5, heard as 0.4 of the volume 0.8; with a blend of 0.5 it is 0.75, heard as 0.6. Past
// maxDistance nothing is heard.
TEST_P(Falloff, LowersA3DSourceWithDistanceFromTheListener) {
    if (GetParam().listener) {
        // The listener stands away from the origin, so a distance measured from the origin instead
        // would give wrong shares.
        h.add<AudioListener>("Camera").transform().setPosition({10, 0, 0});
    }
    AudioSource& mine = source("sounds/engine_idle.wav", "Mine");
    mine.loop = true;
    mine.spatialBlend = GetParam().spatialBlend;
    mine.minDistance = 2.0f;
    mine.maxDistance = 50.0f;
    mine.setVolume(0.8f);
    mine.transform().setPosition({10.0f + GetParam().distance, 0, 0});
    mine.play();
    h.step();
    EXPECT_NEAR(mine.heardVolume(), 0.8f * GetParam().heard, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, Falloff,
                         testing::Values(FalloffCase{"within_min_distance", true, 1.0f, 1.0f, 1.0f},
                                         FalloffCase{"twice_min_distance", true, 4.0f, 1.0f, 0.5f},
                                         FalloffCase{"half_3d", true, 4.0f, 0.5f, 0.75f},
                                         FalloffCase{"plain_2d", true, 40.0f, 0.0f, 1.0f},
                                         FalloffCase{"beyond_max_distance", true, 60.0f, 1.0f,
                                                     0.0f},
                                         FalloffCase{"no_listener", false, 40.0f, 1.0f, 1.0f}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(AudioSourceTest, SceneDataFillsItsFieldsAndClampsTheVolume) {
    h.writeScene("Sounds", R"({"objects": [
        {"name": "Horn", "components": [{"type": "AudioSource", "fields": {
            "clip": "sounds/horn.wav", "volume": 2.5, "loop": true, "playOnAwake": true,
            "spatialBlend": 1, "minDistance": 3, "maxDistance": 80}}]}]})");
    ASSERT_TRUE(h.loadScene("Sounds")) << (h.log().empty() ? "" : h.log().back().text);
    auto* horn = h.component<AudioSource>("Horn");
    ASSERT_NE(horn, nullptr);
    EXPECT_EQ(horn->clip, "sounds/horn.wav");
    // The volume from scene data passes the same clamp as setVolume: 2.5 becomes 1.
    EXPECT_FLOAT_EQ(horn->volume(), 1.0f);
    EXPECT_TRUE(horn->loop);
    EXPECT_FLOAT_EQ(horn->minDistance, 3.0f);
    EXPECT_TRUE(horn->isPlaying()) << "played when it became enabled";
}

TEST_F(AudioSourceTest, TheSoundOutputKeepsTheListenerVolume) {
    // The last argument 0 keeps a driver that is already set. This must come before openDevice,
    // when SDL picks its driver.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Set before the device opens, so the value has to survive the opening.
    AudioListener::setVolume(h.engine(), 0.25f);
    AudioSystem& audio = h->part<AudioSystem>();
    ASSERT_TRUE(audio.openDevice());
    EXPECT_TRUE(audio.hasDevice());
    EXPECT_FLOAT_EQ(AudioListener::volume(h.engine()), 0.25f);
    AudioSource& coin = source("sounds/coin.wav");
    coin.play();
    EXPECT_TRUE(coin.isPlaying());
}

} // namespace
