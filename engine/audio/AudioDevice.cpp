#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <cstdlib>
#include <fstream>
#include <string>

namespace tw::audio {

namespace {

bool hasSoundCard() {
    std::ifstream cards("/proc/asound/cards");
    std::string first;
    return cards && std::getline(cards, first) && first.find("no soundcards") == std::string::npos;
}

// Asked for a card that does not exist, ALSA prints a page of errors to standard error. Without
// a card only the sound servers are tried, then the silent dummy driver; SDL_AUDIODRIVER set on
// purpose is honoured.
bool avoidMissingCard() {
    if (const char* driver = std::getenv("SDL_AUDIODRIVER"); driver != nullptr && *driver != '\0') {
        return false;
    }
    if (hasSoundCard()) {
        return false;
    }
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "pulseaudio,pipewire,dummy");
    return true;
}

} // namespace

std::unique_ptr<AudioDevice> AudioDevice::open(std::string& error, int preferredRate) {
    const bool noCard = avoidMissingCard();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("SDL audio: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<AudioDevice> device(new AudioDevice());
    SDL_AudioSpec wanted{};
    wanted.freq = preferredRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = 1024; // about 23 ms at 44.1 kHz
    wanted.callback = &AudioDevice::callback;
    wanted.userdata = device.get();
    SDL_AudioSpec obtained{};
    // The mixer must exist before the callback can run; its rate is fixed up below if the
    // device insists on another one (the callback does not start until unpaused).
    device->mixer_ = std::make_unique<AudioMixer>(preferredRate);
    device->device_ =
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device->device_ == 0) {
        error = std::string("SDL audio: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    if (obtained.freq != preferredRate) {
        device->mixer_ = std::make_unique<AudioMixer>(obtained.freq);
    }
    if (const char* driver = SDL_GetCurrentAudioDriver()) {
        device->driver_ = driver;
    }
    device->fallback_ = noCard && device->driver_ == "dummy";
    SDL_PauseAudioDevice(device->device_, 0);
    return device;
}

AudioDevice::~AudioDevice() {
    // Closing waits for the audio thread, so the mixer outlives its last callback.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::callback(void* self, unsigned char* stream, int length) {
    auto* device = static_cast<AudioDevice*>(self);
    device->mixer_->mix(reinterpret_cast<float*>(stream),
                        length / static_cast<int>(2 * sizeof(float)));
}

} // namespace tw::audio
