#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

#include <memory>
#include <string>

namespace tw::audio {

// Plays one clip at a time: the engine loop, the horn, the checkpoint chime. `clip` names a WAV
// file under the assets folder. A 3D source (`spatialBlend` above 0) fades with its distance
// from the listener between `minDistance` and `maxDistance`. Disabling the source or its
// object stops it; `playOnAwake` starts it each time it becomes enabled.
class AudioSource : public Component {
    TW_COMPONENT(AudioSource)
public:
    static void describe(TypeBuilder<AudioSource>& t);

    std::string clip;
    bool loop = false;
    bool playOnAwake = false;
    float spatialBlend = 0.0f; // 0 the same everywhere, 1 fully by distance
    float minDistance = 1.0f;
    float maxDistance = 500.0f;

    // Always within 0..1, whatever was set or written in scene data.
    float volume() const;
    void setVolume(float volume);
    void setLoop(bool value);
    // Playback speed (the engine sound follows the revs with it), kept within 0.1..4.
    float pitch() const;
    void setPitch(float pitch);

    // Starts the clip from its beginning (again, if it is playing).
    void play();
    // Starts it after `seconds` of real time; it counts as playing while it waits.
    void playDelayed(float seconds);
    void stop();
    bool isPlaying() const;

    // The volume it is mixed at: its own, lowered by its distance from the listener as far as
    // it is a 3D source.
    float heardVolume() const;
    // Called by the audio system each frame with the listener's position, if there is one.
    void applyDistance(bool haveListener, const Vec3& listener);

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    void loadClip();
    void startVoice(double delaySeconds);

    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    float distanceGain_ = 1.0f;
    std::shared_ptr<const AudioClip> loaded_;
    std::string loadedName_;
    VoiceId voice_ = 0;
};

} // namespace tw::audio
