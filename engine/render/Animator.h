#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Handle.h"
#include "engine/render/AnimatorPlayback.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tw {

class ColourTarget;

// Plays the state machine described in `controller` (see render::AnimatorController) on its
// object and the children its tracks name. Enabling it starts again from the default state,
// which is how a disabled gate animator opens its wing when switched on.
class Animator : public Component {
    TW_COMPONENT(Animator)
public:
    static void describe(TypeBuilder<Animator>& t);

    RawJson controller;
    float speed = 1.0f;

    // Unknown names (or a parameter of the other kind) are logged and ignored.
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void Play(const std::string& state);

    // The current state's name; empty without a valid controller.
    std::string currentState() const;

protected:
    void awake() override;
    void onEnable() override;
    void update() override;

private:
    struct Target {
        Handle<SceneObject> object;
        ColourTarget* colour = nullptr; // on `object`, found once
        Handle<Component> colourOwner;
    };
    void resolveTargets();
    void apply();
    void complain(const std::string& what) const;

    std::optional<render::AnimatorPlayback> playback_;
    // Per clip, per track: what the track moves.
    std::vector<std::vector<Target>> targets_;
};

} // namespace tw
