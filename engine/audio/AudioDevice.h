#pragma once

#include "engine/audio/AudioMixer.h"

#include <memory>
#include <string>

namespace tw::audio {

// The default sound output, opened through SDL: SDL's audio thread pulls frames from the
// device's mixer. With SDL_AUDIODRIVER=dummy it opens and runs in real time, silently; so it does
// where the machine has no sound card and SDL_AUDIODRIVER names no driver.
class AudioDevice {
public:
    // Nothing, with SDL's reason in `error`, when no output can be opened.
    static std::unique_ptr<AudioDevice> open(std::string& error, int preferredRate = 44100);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    AudioMixer& mixer() { return *mixer_; }
    const std::string& driverName() const { return driver_; }
    // Opened on SDL's dummy driver since the machine has no sound card.
    bool fallback() const { return fallback_; }

private:
    AudioDevice() = default;
    static void callback(void* self, unsigned char* stream, int length);

    std::unique_ptr<AudioMixer> mixer_;
    unsigned device_ = 0;
    std::string driver_;
    bool fallback_ = false;
};

} // namespace tw::audio
