#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>

namespace tw::audio {

namespace {
constexpr int kSilentRate = 44100;
constexpr int kChunkFrames = 4096;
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
    // end as they would be heard.
    pendingFrames_ += std::max(0.0f, engine_.time().unscaledDeltaTime()) * kSilentRate;
    scratch_.resize(static_cast<std::size_t>(kChunkFrames) * 2);
    while (pendingFrames_ >= 1.0 && silent_->voiceCount() > 0) {
        const int frames = static_cast<int>(std::min<double>(pendingFrames_, kChunkFrames));
        silent_->mix(scratch_.data(), frames);
        pendingFrames_ -= frames;
    }
    if (silent_->voiceCount() == 0) {
        pendingFrames_ = std::fmod(pendingFrames_, 1.0);
    }
}

} // namespace tw::audio
