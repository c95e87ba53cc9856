/*
 * Drives the mixer without a sound device: clips with known sample values are built in memory,
 * mixed into a buffer by hand, and the samples and voice state are compared with worked-out
 * numbers. Most mixers here run at 1000 Hz, so one output frame is one millisecond and a delay in
 * seconds turns straight into a frame index. Output is interleaved stereo: frame i has its left
 * sample at index 2 * i and its right one at 2 * i + 1. Sound time passes by calling mix or
 * advance, so block sizes decide where in its clip a voice stands.
 */
#include "engine/audio/AudioMixer.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using tw::audio::AudioClip;
using tw::audio::AudioMixer;
using tw::audio::VoiceSettings;

// Length is given in frames, so a stereo clip stores twice as many floats: 3 frames of 2 channels
// make 6. The default rate equals that of the 1000 Hz mixers, which gives one clip frame per
// output frame at normal pitch.
std::shared_ptr<AudioClip> constantClip(float value, std::size_t frames, int rate = 1000,
                                        int channels = 1) {
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = rate;
    clip->channels = channels;
    clip->samples.assign(frames * static_cast<std::size_t>(channels), value);
    return clip;
}

// The buffer starts at 99, far outside the -1..1 output range, so a sample the mixer leaves
// unwritten fails a comparison instead of passing for silence.
std::vector<float> mix(AudioMixer& mixer, int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2, 99.0f);
    mixer.mix(out.data(), frames);
    return out;
}

TEST(AudioMixer, MonoClipReachesBothSidesAndEnds) {
    AudioMixer mixer(1000);
    const auto voice = mixer.play(constantClip(0.5f, 10), {});
    ASSERT_NE(voice, 0u);
    EXPECT_TRUE(mixer.isPlaying(voice));
    // Twenty frames for a ten-frame clip: the voice runs out inside this block and must already be
    // gone when the call returns.
    const auto out = mix(mixer, 20);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[1], 0.5f);
    EXPECT_FLOAT_EQ(out[8 * 2], 0.5f);
    EXPECT_FLOAT_EQ(out[10 * 2], 0.0f) << "silence after the clip, the buffer is overwritten";
    EXPECT_FALSE(mixer.isPlaying(voice));
    EXPECT_EQ(mixer.voiceCount(), 0u);
}

struct VolumeCase {
    float voice, master, heard;
};

class MixerVolume : public testing::TestWithParam<VolumeCase> {};

// Both the voice's and the listener's volume are clamped to 0..1 before they scale the sound.
TEST_P(MixerVolume, ScalesTheSoundWithinZeroToOne) {
    AudioMixer mixer(1000);
    mixer.setMasterVolume(GetParam().master);
    mixer.play(constantClip(0.8f, 100), VoiceSettings{GetParam().voice});
    EXPECT_NEAR(mix(mixer, 4)[2], 0.8f * GetParam().heard, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MixerVolume,
    testing::Values(VolumeCase{1.0f, 1.0f, 1.0f}, VolumeCase{0.5f, 1.0f, 0.5f},
                    VolumeCase{0.5f, 0.5f, 0.25f}, VolumeCase{3.0f, 1.0f, 1.0f},
                    VolumeCase{-2.0f, 1.0f, 0.0f}, VolumeCase{1.0f, 7.0f, 1.0f},
                    VolumeCase{1.0f, -1.0f, 0.0f}, VolumeCase{1.0f, 0.0f, 0.0f}));

TEST(AudioMixer, ReportsClampedMasterVolume) {
    AudioMixer mixer(1000);
    mixer.setMasterVolume(1.5f);
    EXPECT_FLOAT_EQ(mixer.masterVolume(), 1.0f);
    mixer.setMasterVolume(-0.1f);
    EXPECT_FLOAT_EQ(mixer.masterVolume(), 0.0f);
}

TEST(AudioMixer, ChangingAVoiceVolumeAppliesFromTheNextBlock) {
    AudioMixer mixer(1000);
    const auto voice = mixer.play(constantClip(1.0f, 100), {});
    mix(mixer, 4);
    mixer.setVolume(voice, 0.25f);
    EXPECT_FLOAT_EQ(mix(mixer, 4)[0], 0.25f);
}

TEST(AudioMixer, DelayedVoiceIsPlayingButSilentUntilItsTime) {
    AudioMixer mixer(1000);
    // 0.012 s at 1000 Hz is 12 frames. The first block of 10 lies wholly inside the delay, and the
    // remaining 2 put the 5-frame clip at frames 2..6 of the second block.
    const auto voice = mixer.play(constantClip(0.5f, 5), VoiceSettings{1.0f, false, 0.012});
    auto out = mix(mixer, 10);
    EXPECT_FLOAT_EQ(out[9 * 2], 0.0f);
    EXPECT_TRUE(mixer.isPlaying(voice));
    // Waiting does not count as clip time, so the position stays at zero until the first sample is
    // due.
    EXPECT_DOUBLE_EQ(mixer.time(voice), 0.0);
    out = mix(mixer, 10);
    EXPECT_FLOAT_EQ(out[1 * 2], 0.0f);
    EXPECT_FLOAT_EQ(out[2 * 2], 0.5f) << "starts 12 ms in";
    EXPECT_FLOAT_EQ(out[6 * 2], 0.5f);
    EXPECT_FLOAT_EQ(out[7 * 2], 0.0f);
    EXPECT_FALSE(mixer.isPlaying(voice));
}

TEST(AudioMixer, LoopingVoiceWrapsUntilStopped) {
    AudioMixer mixer(1000);
    auto clip = constantClip(0.0f, 4);
    clip->samples = {0.1f, 0.2f, 0.3f, 0.4f};
    const auto voice = mixer.play(clip, VoiceSettings{1.0f, true});
    const auto out = mix(mixer, 10);
    // The clip has 4 frames, so output frame 4 is sample 0 again and frame 9 is sample 9 % 4 = 1.
    EXPECT_FLOAT_EQ(out[4 * 2], 0.1f);
    EXPECT_FLOAT_EQ(out[9 * 2], 0.2f);
    EXPECT_TRUE(mixer.isPlaying(voice));
    // After 10 frames the voice stands at sample 2 of its third pass, so only two samples are left
    // and the next block runs past the end.
    mixer.setLoop(voice, false);
    mix(mixer, 10);
    EXPECT_FALSE(mixer.isPlaying(voice)) << "a loop switched off ends with the clip";

    const auto again = mixer.play(clip, VoiceSettings{1.0f, true});
    mixer.stop(again);
    EXPECT_FALSE(mixer.isPlaying(again));
    EXPECT_FLOAT_EQ(mix(mixer, 2)[0], 0.0f);
}

TEST(AudioMixer, ResamplesClipsOfAnotherRate) {
    AudioMixer mixer(44100);
    auto clip = constantClip(0.0f, 2205, 22050);
    // Alternating samples make interpolation visible. At half a clip sample per output frame,
    // frame 1 is read at position 0.5, between 0 and 1, and frame 2 lands exactly on sample 1.
    for (std::size_t i = 0; i < clip->samples.size(); ++i) {
        clip->samples[i] = static_cast<float>(i % 2); // alternate 0, 1
    }
    const auto voice = mixer.play(clip, {});
    const auto out = mix(mixer, 4);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_FLOAT_EQ(out[2], 0.5f) << "halfway between the first two samples";
    EXPECT_FLOAT_EQ(out[4], 1.0f);
    // Together with the 4 frames already mixed this makes 4400, ten short of the end at 2205 * 2 =
    // 4410; the 20 frames after that cross it.
    mix(mixer, 4400 - 4);
    EXPECT_TRUE(mixer.isPlaying(voice)) << "a 0.1 s clip lasts 4410 output frames";
    mix(mixer, 20);
    EXPECT_FALSE(mixer.isPlaying(voice));
}

TEST(AudioMixer, StereoClipKeepsItsSidesAndTheSumIsClipped) {
    AudioMixer mixer(1000);
    auto clip = constantClip(0.0f, 3, 1000, 2);
    clip->samples = {0.75f, -0.75f, 0.75f, -0.75f, 0.75f, -0.75f};
    // Two voices share one clip, so the sides add up to 1.5 and -1.5 before the limit brings them
    // to 1 and -1.
    mixer.play(clip, {});
    mixer.play(clip, {});
    const auto out = mix(mixer, 2);
    EXPECT_FLOAT_EQ(out[0], 1.0f);
    EXPECT_FLOAT_EQ(out[1], -1.0f);
}

TEST(AudioMixer, RefusesEmptyClipsAndIgnoresUnknownVoices) {
    AudioMixer mixer(1000);
    // Zero is the id that stands for "no voice", returned for a null clip as well as for one
    // without samples.
    EXPECT_EQ(mixer.play(nullptr, {}), 0u);
    EXPECT_EQ(mixer.play(constantClip(0.5f, 0), {}), 0u);
    mixer.stop(1234);
    mixer.setVolume(1234, 1.0f);
    EXPECT_FALSE(mixer.isPlaying(1234));
    EXPECT_EQ(mixer.voiceCount(), 0u);
}

struct PitchCase {
    float pitch;
    int framesHeard; // of a 100-frame clip at the output rate
};

class MixerPitch : public testing::TestWithParam<PitchCase> {};

// The voice starts at pitch 1 and is changed through setPitch, so the setter's limits are what
// counts. 2000 output frames are twice the longest expected length, which lets each voice finish.
TEST_P(MixerPitch, SpeedsTheClipUpOrDownWithinItsLimits) {
    AudioMixer mixer(1000);
    const auto voice = mixer.play(constantClip(0.5f, 100), VoiceSettings{1.0f, false, 0.0, 1.0f});
    mixer.setPitch(voice, GetParam().pitch);
    const auto out = mix(mixer, 2000);
    int heard = 0;
    for (int i = 0; i < 2000; ++i) {
        // The threshold is half the clip's value, so the fading tail counts as heard only for its
        // louder half.
        heard += out[static_cast<std::size_t>(i) * 2] > 0.25f ? 1 : 0;
    }
    // The last sample fades to silence over one step of the clip, which a slow voice stretches.
    EXPECT_NEAR(heard, GetParam().framesHeard, 1 + GetParam().framesHeard / 100);
    EXPECT_FALSE(mixer.isPlaying(voice));
}

// Pitch 10 is expected to last 25 frames, which is a limit of 4, and pitch 0 lasts 1000, a floor
// of 0.1. Because of that floor even a voice set to zero still ends.
INSTANTIATE_TEST_SUITE_P(Speeds, MixerPitch,
                         testing::Values(PitchCase{1.0f, 100}, PitchCase{2.0f, 50},
                                         PitchCase{0.5f, 200}, PitchCase{10.0f, 25},
                                         PitchCase{0.0f, 1000}));

TEST(AudioMixer, TimeCountsSecondsIntoTheClip) {
    AudioMixer mixer(1000);
    const auto voice = mixer.play(constantClip(0.1f, 1000), {});
    mix(mixer, 250);
    EXPECT_NEAR(mixer.time(voice), 0.25, 1e-9);
}

struct SilentCase {
    const char* name;
    VoiceSettings settings;
    int clipRate;
    int endsInBlock; // of 7-frame blocks at 1000 Hz; -1 for a voice that plays on
};

class SilentAdvance : public testing::TestWithParam<SilentCase> {};

// Unheard voices move on exactly as mixed ones do, so they end in the same block.
TEST_P(SilentAdvance, EndsWhereMixingWouldWithoutProducingSamples) {
    const SilentCase& c = GetParam();
    AudioMixer mixed(1000), silent(1000);
    const auto clip = constantClip(0.5f, 50, c.clipRate);
    const auto heard = mixed.play(clip, c.settings);
    const auto unheard = silent.play(clip, c.settings);
    int endedIn = -1;
    // 40 blocks are 280 frames, well past the longest one-shot of 100 and enough to take the
    // 50-frame loop round five times.
    for (int block = 0; block < 40; ++block) {
        mix(mixed, 7);
        silent.advance(7);
        ASSERT_EQ(silent.isPlaying(unheard), mixed.isPlaying(heard)) << "block " << block;
        // Times are compared after the end too, so a finished voice must report the same time in
        // both mixers.
        ASSERT_NEAR(silent.time(unheard), mixed.time(heard), 1e-9) << "block " << block;
        if (endedIn < 0 && !silent.isPlaying(unheard)) {
            endedIn = block;
        }
    }
    EXPECT_EQ(endedIn, c.endsInBlock);
}

// Blocks count from zero. The delayed voice ends after 80 frames: 11 blocks cover 77, so it ends
// in block 11. At double pitch 25 frames remain: 3 blocks cover 21, so block 3.
INSTANTIATE_TEST_SUITE_P(
    Voices, SilentAdvance,
    testing::Values(SilentCase{"OneShot", {}, 1000, 7},                   // 50 frames: blocks 0..7
                    SilentCase{"Delayed", {1.0f, false, 0.03}, 1000, 11}, // 30 + 50 frames
                    SilentCase{"Faster", {1.0f, false, 0.0, 2.0f}, 1000, 3},
                    SilentCase{"OtherRate", {}, 500, 14}, // 100 output frames
                    SilentCase{"Loop", {1.0f, true}, 1000, -1}),
    [](const testing::TestParamInfo<SilentCase>& c) { return std::string(c.param.name); });

TEST(AudioMixer, AVoiceWhoseLoopEndsWhileSilentRunsOutOnTime) {
    AudioMixer mixer(1000);
    const auto voice = mixer.play(constantClip(0.5f, 50), VoiceSettings{1.0f, true});
    // 1020 frames are 20 full passes of 50 plus 20. With the loop off, 29 more reach frame 49,
    // still inside the clip, and a single further frame finishes it.
    mixer.advance(1020);
    EXPECT_NEAR(mixer.time(voice), 0.020, 1e-9) << "20 frames into its 21st pass";
    mixer.setLoop(voice, false);
    mixer.advance(29);
    EXPECT_TRUE(mixer.isPlaying(voice));
    mixer.advance(1);
    EXPECT_FALSE(mixer.isPlaying(voice));
    mixer.advance(0);
    mixer.advance(-5);
    EXPECT_EQ(mixer.voiceCount(), 0u);
}

} // namespace
