#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace tw::audio {

using VoiceId = std::uint32_t; // 0 is never a voice

struct VoiceSettings {
    float volume = 1.0f; // clamped to 0..1
    bool loop = false;
    double delaySeconds = 0.0; // silence before the clip starts, counted in output samples
    float pitch = 1.0f;        // playback speed, which raises or lowers the pitch with it
};

// The playback speeds a voice accepts; others are clamped to them.
inline constexpr float kMinPitch = 0.1f;
inline constexpr float kMaxPitch = 4.0f;

// Mixes playing clips into interleaved stereo float frames at the output rate. Clips of other
// rates are resampled linearly; mono clips go to both sides. The SDL audio thread calls mix()
// while the game thread starts and changes voices, so every call takes the mixer's lock.
class AudioMixer {
public:
    explicit AudioMixer(int outputRate);

    VoiceId play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings);
    void stop(VoiceId voice);
    void stopAll();
    void setVolume(VoiceId voice, float volume);
    void setLoop(VoiceId voice, bool loop);
    void setPitch(VoiceId voice, float pitch);
    // True from play() until the clip ends or is stopped, the delay included.
    bool isPlaying(VoiceId voice) const;
    // Seconds into the clip; 0 while still delayed or when not playing.
    double time(VoiceId voice) const;

    // Scales everything, after each voice's own volume; clamped to 0..1.
    void setMasterVolume(float volume);
    float masterVolume() const;

    // Writes `frames` stereo frames (2 floats each) to `out`, overwriting it.
    void mix(float* out, int frames);
    // Plays `frames` on as mix() would, without producing a sample: what nobody hears costs
    // almost nothing, yet delays run and clips end on time.
    void advance(std::int64_t frames);

    int outputRate() const { return outputRate_; }
    std::size_t voiceCount() const;

private:
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<const AudioClip> clip;
        float volume = 1.0f;
        bool loop = false;
        std::int64_t delayFrames = 0;
        double position = 0.0; // in clip frames
        double rate = 1.0;     // clip frames per output frame at pitch 1
        double step = 1.0;     // clip frames per output frame
    };
    Voice* find(VoiceId voice);
    const Voice* find(VoiceId voice) const;
    // Adds one voice into `out`; false once the voice has finished.
    bool render(Voice& voice, float* out, int frames, float gain);
    // The same without the samples; false once the voice has finished.
    static bool skip(Voice& voice, std::int64_t frames);

    const int outputRate_;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    VoiceId nextId_ = 1;
    float master_ = 1.0f;
};

} // namespace tw::audio
