/*
 * Drives one mixer voice from a component's fields. Every start goes through startVoice(), which
 * stops the previous voice, loads the clip if needed and keeps the new id in voice_; the setters
 * store their value and pass it on while voice_ is not 0. The id stays set when a clip ends by
 * itself, so isPlaying() asks the mixer, and changes sent to an ended voice have no effect.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Falloff.h"
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>

namespace tw::audio {

// Volume and pitch are bound to the raw members, past the setters, which is why volume() and
// pitch() clamp again on reading.
void AudioSource::describe(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume_)
        .field("pitch", &AudioSource::pitch_)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .method("Play", &AudioSource::play)
        .method("PlayDelayed", &AudioSource::playDelayed)
        .method("Stop", &AudioSource::stop);
}

float AudioSource::volume() const {
    return std::isfinite(volume_) ? std::clamp(volume_, 0.0f, 1.0f) : 0.0f;
}

void AudioSource::setVolume(float volume) {
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    if (voice_ != 0) {
        engine().part<AudioSystem>().mixer().setVolume(voice_, heardVolume());
    }
}

void AudioSource::setLoop(bool value) {
    // Writing the public field alone counts only from the next start; this also reaches the voice
    // now playing.
    loop = value;
    if (voice_ != 0) {
        engine().part<AudioSystem>().mixer().setLoop(voice_, value);
    }
}

float AudioSource::pitch() const {
    return std::isfinite(pitch_) ? std::clamp(pitch_, kMinPitch, kMaxPitch) : 1.0f;
}

void AudioSource::setPitch(float pitch) {
    pitch_ = std::isfinite(pitch) ? std::clamp(pitch, kMinPitch, kMaxPitch) : 1.0f;
    if (voice_ != 0) {
        engine().part<AudioSystem>().mixer().setPitch(voice_, pitch_);
    }
}

float AudioSource::heardVolume() const {
    const float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
    // With volume 0.8, blend 0.5 and distance gain 0.5 the result is 0.8 * (0.5 + 0.25) = 0.6.
    return volume() * (1.0f - blend + blend * distanceGain_);
}

void AudioSource::loadClip() {
    // A clip already loaded under this name is reused. After a failed load loaded_ is empty, so
    // the next start tries again and warns again.
    if (clip.empty() || (loaded_ && loadedName_ == clip)) {
        return;
    }
    loadedName_ = clip;
    ClipLibrary::Result result = engine().part<AudioSystem>().clips().load(clip);
    loaded_ = result.clip;
    if (!loaded_) {
        log().warning("audio: " + object().path() + ": " + result.error);
    }
}

void AudioSource::awake() {
    // Read from disk as the scene starts rather than in the frame that first plays it.
    loadClip();
}

void AudioSource::startVoice(double delaySeconds) {
    AudioSystem& audio = engine().part<AudioSystem>();
    stop();
    // Checked here too, since loadClip() leaves an earlier clip in loaded_ when the name is empty.
    if (clip.empty()) {
        return;
    }
    loadClip();
    if (loaded_) {
        // The mixer returns 0 for a clip it refuses, which reads here as no voice.
        voice_ =
            audio.mixer().play(loaded_, VoiceSettings{heardVolume(), loop, delaySeconds, pitch()});
    }
}

void AudioSource::play() {
    startVoice(0.0);
}

void AudioSource::playDelayed(float seconds) {
    // With 0 as the first argument, std::max also turns NaN into 0.
    startVoice(std::max(0.0f, seconds));
}

void AudioSource::stop() {
    if (voice_ != 0) {
        engine().part<AudioSystem>().mixer().stop(voice_);
        voice_ = 0;
    }
}

bool AudioSource::isPlaying() const {
    return voice_ != 0 && engine().part<AudioSystem>().mixer().isPlaying(voice_);
}

void AudioSource::applyDistance(bool haveListener, const Vec3& listener) {
    if (voice_ == 0 || spatialBlend <= 0.0f) {
        return;
    }
    // Without a listener the source is heard at its full volume. The gain is kept, and a later
    // startVoice() begins with it until the next call here.
    distanceGain_ = haveListener ? distanceGain(glm::distance(transform().position(), listener),
                                                minDistance, maxDistance)
                                 : 1.0f;
    engine().part<AudioSystem>().mixer().setVolume(voice_, heardVolume());
}

void AudioSource::onEnable() {
    if (playOnAwake) {
        play();
    }
}

void AudioSource::onDisable() {
    stop();
}

} // namespace tw::audio
