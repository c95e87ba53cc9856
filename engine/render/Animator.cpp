/*
 * Drives an object and its children from a JSON animation state machine. awake() gets the parsed
 * controller from a cache shared across the engine and matches each track to an object once;
 * update() then moves playback on and apply() writes the sampled values. targets_ has the same
 * shape as the controller's clips and tracks, so both are read with the same two indices. When the
 * controller is invalid playback_ stays empty, and the public calls do nothing or return false or
 * an empty string.
 */
#include "engine/render/Animator.h"

#include "engine/core/ColourTarget.h"
#include "engine/core/Engine.h"
#include "engine/core/EnginePart.h"
#include "engine/core/Log.h"

#include <map>
#include <nlohmann/json.hpp>

namespace tw {

namespace {

// Parsed descriptions by their text, once per engine: templates copied many times (every
// soldier, every gate) share one.
class AnimatorControllers : public EnginePart {
public:
    explicit AnimatorControllers(Engine& engine) : engine_(engine) {}

    std::shared_ptr<const render::AnimatorController> get(const std::string& text,
                                                          const std::string& where) {
        const auto it = parsed_.find(text);
        if (it != parsed_.end()) {
            return it->second;
        }
        std::string error;
        // The last argument turns exceptions off; text that is not JSON comes back as a discarded
        // value.
        const auto data = nlohmann::json::parse(text, nullptr, false);
        auto controller =
            data.is_discarded() ? nullptr : render::AnimatorController::fromJson(data, error);
        if (controller == nullptr) {
            engine_.log().error("Animator on " + where + ": " +
                                (data.is_discarded() ? "controller is not JSON" : error));
        }
        // A null result is stored as well, so faulty text is parsed and logged once, under the
        // first object that used it.
        parsed_.emplace(text, controller);
        return controller;
    }

private:
    Engine& engine_;
    std::map<std::string, std::shared_ptr<const render::AnimatorController>, std::less<>> parsed_;
};

} // namespace

void Animator::describe(TypeBuilder<Animator>& t) {
    t.field("controller", &Animator::controller)
        .field("speed", &Animator::speed)
        .method("SetTrigger", &Animator::SetTrigger)
        .method("ResetTrigger", &Animator::ResetTrigger)
        .method("Play", &Animator::Play);
}

void Animator::awake() {
    if (auto c = engine().part<AnimatorControllers>().get(controller.text, object().path())) {
        playback_.emplace(std::move(c));
        resolveTargets();
    }
}

void Animator::resolveTargets() {
    targets_.clear();
    for (const render::AnimationClip& clip : playback_->controller().clips) {
        std::vector<Target>& tracks = targets_.emplace_back();
        for (const render::AnimationTrack& track : clip.tracks) {
            Target target;
            Transform* t = track.path.empty() ? &transform() : transform().find(track.path);
            if (t == nullptr) {
                complain("no child \"" + track.path + "\" for clip \"" + clip.name + "\"");
            } else {
                target.object = &t->object();
                for (std::size_t i = 0; i < t->object().componentCount(); ++i) {
                    Component& c = t->object().component(i);
                    // ColourTarget is reached by a cast across from Component, and the first one
                    // on the object wins. colourOwner is kept beside the raw pointer because
                    // apply() tests that handle before using it.
                    if (auto* colour = dynamic_cast<ColourTarget*>(&c)) {
                        target.colour = colour;
                        target.colourOwner = &c;
                        break;
                    }
                }
            }
            // Pushed even when no child was found, since apply() looks targets up by track index;
            // the empty entry is skipped there.
            tracks.push_back(std::move(target));
        }
    }
}

void Animator::onEnable() {
    if (playback_) {
        playback_->reset();
        // Applied at once so that the starting pose shows without waiting for the next update().
        apply();
    }
}

void Animator::update() {
    if (!playback_) {
        return;
    }
    playback_->advance(time().deltaTime() * speed);
    apply();
}

void Animator::apply() {
    const render::AnimationClip* clip = playback_->clip();
    if (clip == nullptr) {
        return;
    }
    // clip points into the controller's own clips array, so the distance from its start is the
    // clip's index: the third clip gives 2.
    const auto clipIndex = static_cast<std::size_t>(clip - playback_->controller().clips.data());
    const float t = playback_->clipTime();
    for (std::size_t i = 0; i < clip->tracks.size(); ++i) {
        const render::AnimationTrack& track = clip->tracks[i];
        Target& target = targets_[clipIndex][i];
        SceneObject* object = target.object.get();
        if (object == nullptr) {
            continue;
        }
        const Vec4 v = track.sample(t);
        switch (track.property) {
        case render::AnimatedProperty::Position:
            object->transform().setLocalPosition(Vec3(v));
            break;
        case render::AnimatedProperty::Rotation:
            // Angles are blended number by number, so a track from 350 to 10 passes through 180
            // halfway, not through 0.
            object->transform().setLocalEulerAngles(Vec3(v));
            break;
        case render::AnimatedProperty::Scale:
            object->transform().setLocalScale(Vec3(v));
            break;
        case render::AnimatedProperty::Colour:
        case render::AnimatedProperty::Alpha:
            if (target.colourOwner) {
                // Starting from the current colour lets an alpha track leave red, green and blue
                // alone. A colour track sets all four, so with both on one object the later track
                // decides the alpha.
                Color c = target.colour->animatedColour();
                if (track.property == render::AnimatedProperty::Alpha) {
                    c.a = v.x;
                } else {
                    c = v;
                }
                target.colour->setAnimatedColour(c);
            }
            break;
        }
    }
}

void Animator::complain(const std::string& what) const {
    log().warning("Animator on " + object().path() + ": " + what);
}

void Animator::SetBool(const std::string& name, bool value) {
    if (playback_ && !playback_->setBool(name, value)) {
        complain("no bool parameter \"" + name + "\"");
    }
}

bool Animator::GetBool(const std::string& name) const {
    return playback_ && playback_->getBool(name);
}

void Animator::SetTrigger(const std::string& name) {
    if (playback_ && !playback_->setTrigger(name)) {
        complain("no trigger parameter \"" + name + "\"");
    }
}

void Animator::ResetTrigger(const std::string& name) {
    if (playback_ && !playback_->resetTrigger(name)) {
        complain("no trigger parameter \"" + name + "\"");
    }
}

void Animator::Play(const std::string& state) {
    if (playback_ && !playback_->play(state)) {
        complain("no state \"" + state + "\"");
    }
}

std::string Animator::currentState() const {
    return playback_ ? std::string(playback_->stateName()) : std::string();
}

} // namespace tw
