/*
 * Sends sound to one of two mixers: the output device's once a device is open, and until then a
 * silent one that exists from construction. mixer() chooses anew on each call, so a reference kept
 * from before openDevice() still names the silent one. After the late updates, sources get their
 * distance falloff, and the silent mixer is moved on if there is no device.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tw::audio {

namespace {
constexpr int kSilentRate = 44100;
} // namespace

AudioSystem::AudioSystem(Engine& engine)
    : engine_(engine), clips_(engine.assetFolder()),
      silent_(std::make_unique<AudioMixer>(kSilentRate)) {}

AudioSystem::~AudioSystem() = default;

bool AudioSystem::openDevice() {
    if (device_) {
        return true;
    }
    std::string error;
    device_ = AudioDevice::open(error);
    if (!device_) {
        engine_.log().warning("audio: no sound output (" + error + "); the game runs silent");
        return false;
    }
    // A volume set before the device opened lives in the silent mixer, so it is carried over here.
    device_->mixer().setMasterVolume(silent_->masterVolume());
    silent_->stopAll();
    return true;
}

bool AudioSystem::silentFallback() const {
    return device_ && device_->fallback();
}

AudioMixer& AudioSystem::mixer() {
    return device_ ? device_->mixer() : *silent_;
}

float AudioSystem::volume() const {
    return device_ ? device_->mixer().masterVolume() : silent_->masterVolume();
}

void AudioSystem::setVolume(float volume) {
    mixer().setMasterVolume(volume);
}

void AudioSystem::afterLateUpdate() {
    const AudioListener* listener = nullptr;
    engine_.each<AudioListener>([&](AudioListener& l) {
        if (listener == nullptr) {
            listener = &l;
        }
    });
    const Vec3 hearing = listener != nullptr ? listener->transform().position() : Vec3(0.0f);
    engine_.each<AudioSource>(
        [&](AudioSource& source) { source.applyDistance(listener != nullptr, hearing); });

    if (device_) {
        return;
    }
    // Silent mode: play the voices on by the real time that passed, so delays run and one-shots
    // end as they would be heard, without producing the samples nobody hears.
    pendingFrames_ += std::max(0.0f, engine_.time().unscaledDeltaTime()) * kSilentRate;
    // The mixer advances by whole frames, so the fraction waits: at 144 updates a second each adds
    // 306.25, so three calls advance 306 and the fourth 307.
    const double whole = std::floor(pendingFrames_);
    silent_->advance(static_cast<std::int64_t>(whole));
    pendingFrames_ -= whole;
}

} // namespace tw::audio
