#pragma once

#include "engine/audio/AudioMixer.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/EnginePart.h"

#include <memory>

namespace tw {
class Engine;
}

namespace tw::audio {

class AudioDevice;

// The engine's sound: the clips, the mixer the sources play through, and the listener's global
// volume. It starts silent, with a mixer that the frame advances by real time, so headless runs
// and tests behave the same on every machine; the windowed game calls openDevice() at start to
// be heard.
class AudioSystem : public EnginePart {
public:
    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;

    // Switches to the sound output through SDL (ignoring the rest when already open). Sounds
    // playing in the silent mixer stop. False, logged, with no output to open; the system then
    // stays silent.
    bool openDevice();
    bool hasDevice() const { return device_ != nullptr; }
    // The open output is SDL's dummy driver because no sound card was found.
    bool silentFallback() const;

    AudioMixer& mixer();
    ClipLibrary& clips() { return clips_; }

    // The listener's volume over every sound, 0..1 (values outside are clamped).
    float volume() const;
    void setVolume(float volume);

    // Distance falloff of 3D sources from the listener, then (silent mode) the mixer advance.
    void afterLateUpdate() override;

private:
    Engine& engine_;
    ClipLibrary clips_;
    std::unique_ptr<AudioDevice> device_;
    std::unique_ptr<AudioMixer> silent_;
    double pendingFrames_ = 0.0;
};

} // namespace tw::audio
