/*
 * Keeps a list of voices, each with a position in clip frames that moves on by its step for every
 * output frame. play() adds a voice; mix() renders the voices and advance() skips them, and both
 * erase those that report their end, so an id that is no longer found means the voice has
 * finished. find(), render() and skip() take no lock themselves and rely on the caller holding
 * mutex_.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace tw::audio {

namespace {
// Tested for finiteness first because std::clamp hands NaN back unchanged. An infinite volume
// becomes 0, not 1.
float clampVolume(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}
float clampPitch(float p) {
    return std::isfinite(p) ? std::clamp(p, kMinPitch, kMaxPitch) : 1.0f;
}
} // namespace

AudioMixer::AudioMixer(int outputRate) : outputRate_(std::max(outputRate, 1)) {}

VoiceId AudioMixer::play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) {
    // render() relies on this: with no frames its last index would wrap around and its loop would
    // divide by a zero length.
    if (!clip || clip->frames() == 0 || clip->sampleRate <= 0) {
        return 0;
    }
    std::lock_guard lock(mutex_);
    Voice voice;
    voice.id = nextId_++;
    // When the counter overflows, 0 is skipped, as it stands for no voice.
    if (nextId_ == 0) {
        nextId_ = 1;
    }
    // A 22050 Hz clip on a 44100 Hz output has rate 0.5; at pitch 2 its step is 1.0.
    voice.rate = static_cast<double>(clip->sampleRate) / outputRate_;
    voice.step = voice.rate * clampPitch(settings.pitch);
    voice.clip = std::move(clip);
    voice.volume = clampVolume(settings.volume);
    voice.loop = settings.loop;
    const double delay = std::isfinite(settings.delaySeconds) ? settings.delaySeconds : 0.0;
    // Negative delays become 0 and long ones stop at a day, which keeps the rounded count in
    // range. Half a second at 44100 Hz is 22050 frames.
    voice.delayFrames = static_cast<std::int64_t>(
        std::llround(std::clamp(delay, 0.0, 24.0 * 3600.0) * outputRate_));
    voices_.push_back(std::move(voice));
    return voices_.back().id;
}

// The pointer is good only while the lock is held, since adding or erasing voices moves the
// elements.
AudioMixer::Voice* AudioMixer::find(VoiceId voice) {
    auto it = std::find_if(voices_.begin(), voices_.end(),
                           [voice](const Voice& v) { return v.id == voice; });
    return it == voices_.end() ? nullptr : &*it;
}

const AudioMixer::Voice* AudioMixer::find(VoiceId voice) const {
    return const_cast<AudioMixer*>(this)->find(voice);
}

void AudioMixer::stop(VoiceId voice) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void AudioMixer::stopAll() {
    std::lock_guard lock(mutex_);
    voices_.clear();
}

void AudioMixer::setVolume(VoiceId voice, float volume) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(voice)) {
        v->volume = clampVolume(volume);
    }
}

void AudioMixer::setPitch(VoiceId voice, float pitch) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(voice)) {
        // Computed from rate, not from the present step, so repeated pitch changes do not multiply
        // up.
        v->step = v->rate * clampPitch(pitch);
    }
}

void AudioMixer::setLoop(VoiceId voice, bool loop) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(voice)) {
        v->loop = loop;
    }
}

bool AudioMixer::isPlaying(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    return find(voice) != nullptr;
}

double AudioMixer::time(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    const Voice* v = find(voice);
    // Divided by the clip's own rate because position counts clip frames; at pitch 2 this time
    // runs twice as fast as the clock.
    return v && v->delayFrames == 0 ? v->position / v->clip->sampleRate : 0.0;
}

void AudioMixer::setMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    master_ = clampVolume(volume);
}

float AudioMixer::masterVolume() const {
    std::lock_guard lock(mutex_);
    return master_;
}

std::size_t AudioMixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

bool AudioMixer::render(Voice& voice, float* out, int frames, float gain) {
    int first = 0;
    if (voice.delayFrames > 0) {
        // A delay may end inside a block: with 300 frames left of 1024, output starts at frame 300
        // and the earlier ones are left as they were.
        const auto wait = std::min<std::int64_t>(voice.delayFrames, frames);
        voice.delayFrames -= wait;
        first = static_cast<int>(wait);
    }
    const AudioClip& clip = *voice.clip;
    const auto length = static_cast<double>(clip.frames());
    const std::size_t last = clip.frames() - 1;
    for (int i = first; i < frames; ++i) {
        if (voice.position >= length) {
            if (!voice.loop) {
                return false;
            }
            // Keeps the overshoot so the loop stays in step: position 100.5 in a clip of 100
            // frames goes on at 0.5.
            voice.position = std::fmod(voice.position, length);
        }
        const auto index = static_cast<std::size_t>(voice.position);
        // Position 2.25 gives index 2 and fraction 0.25, a mix of three quarters of frame 2 and
        // one quarter of frame 3.
        const auto fraction = static_cast<float>(voice.position - static_cast<double>(index));
        // A looping clip blends its last sample into its first; a one-shot fades to silence.
        const std::size_t next = index < last ? index + 1 : 0;
        const bool toSilence = index >= last && !voice.loop;
        float left = 0, right = 0;
        if (clip.channels == 2) {
            const float l0 = clip.samples[index * 2], r0 = clip.samples[index * 2 + 1];
            const float l1 = toSilence ? 0.0f : clip.samples[next * 2];
            const float r1 = toSilence ? 0.0f : clip.samples[next * 2 + 1];
            left = l0 + (l1 - l0) * fraction;
            right = r0 + (r1 - r0) * fraction;
        } else {
            const float s0 = clip.samples[index];
            const float s1 = toSilence ? 0.0f : clip.samples[next];
            left = right = s0 + (s1 - s0) * fraction;
        }
        out[i * 2] += left * gain;
        out[i * 2 + 1] += right * gain;
        voice.position += voice.step;
    }
    // A one-shot that ends with the block is reported now rather than a block later. A looping
    // voice may stay past the end here; the next call wraps it, or ends it if looping was switched
    // off meanwhile.
    return voice.loop || voice.position < length;
}

bool AudioMixer::skip(Voice& voice, std::int64_t frames) {
    const auto wait = std::min(voice.delayFrames, frames);
    voice.delayFrames -= wait;
    frames -= wait;
    // The delay used up all the frames, so the clip has not begun and the voice stays, even if its
    // wait is now exactly over.
    if (frames == 0) {
        return true;
    }
    const auto length = static_cast<double>(voice.clip->frames());
    if (!voice.loop) {
        voice.position += voice.step * static_cast<double>(frames);
        return voice.position < length;
    }
    voice.position = std::fmod(voice.position + voice.step * static_cast<double>(frames), length);
    return true;
}

void AudioMixer::advance(std::int64_t frames) {
    if (frames <= 0) {
        return;
    }
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [&](Voice& v) { return !skip(v, frames); });
}

void AudioMixer::mix(float* out, int frames) {
    if (frames <= 0) {
        return;
    }
    // Cleared first because render() adds to the buffer.
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * 2, 0.0f);
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [&](Voice& v) { return !render(v, out, frames, v.volume * master_); });
    // Limited only after all voices are summed: two at 0.8 make 1.6, which is held at 1.0.
    for (int i = 0; i < frames * 2; ++i) {
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }
}

} // namespace tw::audio
