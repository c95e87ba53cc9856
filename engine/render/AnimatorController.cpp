/*
 * Turns an animator description in JSON into a checked AnimatorController and samples its tracks.
 * fromJson() reads parameters, clips, states, default and transitions in that order, because
 * states refer to clips, and transitions to states and parameters, by index into lists that must
 * already be filled. A failed check stops the load: error is given text that describes the
 * problem, and null is returned, so no half-built controller gets out. sample() relies on the key
 * order that readClip() sets up.
 */
#include "engine/render/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace tw::render {

namespace {

constexpr std::size_t kMaxKeys = 4096;

// Returns the position of the first entry with this name, or -1. Callers rely on the -1:
// fromJson() tests for a negative index to report an unknown name.
int indexOf(const auto& list, std::string_view name) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Leaves out untouched when the value is not one of the names. A missing property arrives here as
// JSON null and fails the string test.
bool readProperty(const nlohmann::json& value, AnimatedProperty& out) {
    static const std::pair<const char*, AnimatedProperty> names[] = {
        {"position", AnimatedProperty::Position},
        {"rotation", AnimatedProperty::Rotation},
        {"scale", AnimatedProperty::Scale},
        {"colour", AnimatedProperty::Colour},
        {"alpha", AnimatedProperty::Alpha}};
    if (!value.is_string()) {
        return false;
    }
    for (const auto& [name, property] : names) {
        if (value == name) {
            out = property;
            return true;
        }
    }
    return false;
}

// How many numbers a key value holds: 4 for colour, 1 for alpha, 3 for position, rotation and
// scale.
std::size_t widthOf(AnimatedProperty property) {
    switch (property) {
    case AnimatedProperty::Colour:
        return 4;
    case AnimatedProperty::Alpha:
        return 1;
    default:
        return 3;
    }
}

bool readKey(const nlohmann::json& key, AnimatedProperty property, Keyframe& out,
             const std::string& where, std::string& error) {
    const std::size_t width = widthOf(property);
    if (!key.is_array() || key.size() != 2 || !key[0].is_number()) {
        error = where + " must be [time, value]";
        return false;
    }
    out.time = key[0].get<float>();
    const nlohmann::json& value = key[1];
    // Alpha may be a bare number or an array of one. The bare number fills all four components, of
    // which Animator reads x.
    if (width == 1 && value.is_number()) {
        out.value = glm::vec4(value.get<float>());
    } else if (value.is_array() && (value.size() == width || (width == 4 && value.size() == 3))) {
        // Starts at 1 so that a colour given as three numbers is opaque: [1, 0, 0] becomes (1, 0,
        // 0, 1).
        out.value = glm::vec4(1.0f);
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (!value[i].is_number()) {
                error = where + " value must hold numbers";
                return false;
            }
            out.value[static_cast<int>(i)] = value[i].get<float>();
        }
    } else {
        error = where + " value must have " + std::to_string(width) + " numbers";
        return false;
    }
    // A number too large for float turns infinite in the conversion above, which is why being a
    // JSON number is not enough.
    if (!std::isfinite(out.time) || out.time < 0.0f) {
        error = where + " time must be a number from 0 on";
        return false;
    }
    return true;
}

bool readClip(const std::string& name, const nlohmann::json& data, AnimationClip& clip,
              std::string& error) {
    const std::string where = "clips." + name;
    if (!data.is_object()) {
        error = where + " must be an object";
        return false;
    }
    clip.name = name;
    clip.loop = data.value("loop", false);
    const auto tracks = data.find("tracks");
    if (tracks == data.end() || !tracks->is_array()) {
        error = where + ".tracks must be an array";
        return false;
    }
    float lastKey = 0.0f;
    for (std::size_t t = 0; t < tracks->size(); ++t) {
        const nlohmann::json& track = (*tracks)[t];
        const std::string at = where + ".tracks[" + std::to_string(t) + "]";
        AnimationTrack out;
        // The object test has to come first, as value() throws on anything that is not an object.
        if (!track.is_object() ||
            !readProperty(track.value("property", nlohmann::json()), out.property)) {
            error = at + ".property must be position, rotation, scale, colour or alpha";
            return false;
        }
        const auto path = track.find("path");
        if (path != track.end() && !path->is_string()) {
            error = at + ".path must be a string";
            return false;
        }
        // An empty path stands for the animator's own object.
        out.path = path != track.end() ? path->get<std::string>() : "";
        const auto keys = track.find("keys");
        if (keys == track.end() || !keys->is_array() || keys->empty() || keys->size() > kMaxKeys) {
            error = at + ".keys must hold 1 to " + std::to_string(kMaxKeys) + " keys";
            return false;
        }
        for (std::size_t k = 0; k < keys->size(); ++k) {
            Keyframe key;
            if (!readKey((*keys)[k], out.property, key, at + ".keys[" + std::to_string(k) + "]",
                         error)) {
                return false;
            }
            out.keys.push_back(key);
        }
        // sample() searches by time and needs ascending keys. The sort is stable, so keys with
        // equal times stay in file order, which allows a sudden step: after a key at 0, two keys
        // at 1 with values 0 and then 5 jump to 5 at time 1.
        std::stable_sort(out.keys.begin(), out.keys.end(),
                         [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
        lastKey = std::max(lastKey, out.keys.back().time);
        clip.tracks.push_back(std::move(out));
    }
    // Without a length the clip ends at the latest key of all its tracks, or at 0 when there are
    // none. An explicit length replaces that and may be shorter or longer; past its last key a
    // track holds its value.
    clip.length = lastKey;
    if (const auto length = data.find("length"); length != data.end()) {
        if (!length->is_number() || !(length->get<float>() >= 0.0f)) {
            error = where + ".length must be a number from 0 on";
            return false;
        }
        clip.length = length->get<float>();
    }
    return true;
}

} // namespace

glm::vec4 AnimationTrack::sample(float time) const {
    if (keys.empty()) {
        return glm::vec4(0.0f);
    }
    // Also covers times before the first key, and ensures that next - 1 below exists.
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    // Finds the first key strictly later than time. With keys at 0 and 2 valued 0 and 10, time 0.5
    // falls between the two, f is 0.25 and the result 2.5.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    if (next == keys.end()) {
        return keys.back().value;
    }
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float span = b.time - a.time;
    const float f = span > 0.0f ? (time - a.time) / span : 1.0f;
    return a.value + (b.value - a.value) * f;
}

int AnimatorController::parameterIndex(std::string_view name) const {
    return indexOf(parameters, name);
}

int AnimatorController::stateIndex(std::string_view name) const {
    return indexOf(states, name);
}

std::shared_ptr<const AnimatorController> AnimatorController::fromJson(const nlohmann::json& data,
                                                                       std::string& error) {
    auto controller = std::make_shared<AnimatorController>();
    if (!data.is_object()) {
        error = "an animator description must be an object";
        return nullptr;
    }
    if (const auto params = data.find("parameters"); params != data.end()) {
        if (!params->is_object()) {
            error = "parameters must map names to \"bool\" or \"trigger\"";
            return nullptr;
        }
        for (const auto& [name, kind] : params->items()) {
            AnimatorParameter p{name, ParameterKind::Bool, false};
            if (kind == "trigger") {
                p.kind = ParameterKind::Trigger;
            } else if (kind == "bool" || kind.is_boolean()) {
                // The word bool means it starts false; a literal true or false declares a bool
                // parameter and gives its starting value. Testing is_boolean() first keeps
                // get<bool>() from throwing on the word.
                p.initial = kind.is_boolean() && kind.get<bool>();
            } else {
                error = "parameters." + name + " must be \"bool\", true, false or \"trigger\"";
                return nullptr;
            }
            controller->parameters.push_back(std::move(p));
        }
    }
    if (const auto clips = data.find("clips"); clips != data.end()) {
        if (!clips->is_object()) {
            error = "clips must map names to clips";
            return nullptr;
        }
        for (const auto& [name, clip] : clips->items()) {
            AnimationClip out;
            if (!readClip(name, clip, out, error)) {
                return nullptr;
            }
            controller->clips.push_back(std::move(out));
        }
    }
    const auto states = data.find("states");
    if (states == data.end() || !states->is_object() || states->empty()) {
        error = "states must name at least one state";
        return nullptr;
    }
    for (const auto& [name, state] : states->items()) {
        // The -1 stays when the clip key is left out, which is allowed and means the state has no
        // clip.
        AnimatorStateInfo info{name, -1};
        if (!state.is_object()) {
            error = "states." + name + " must be an object";
            return nullptr;
        }
        if (const auto clip = state.find("clip"); clip != state.end()) {
            info.clip =
                clip->is_string() ? indexOf(controller->clips, clip->get<std::string>()) : -1;
            if (info.clip < 0) {
                error = "states." + name + ".clip names no clip";
                return nullptr;
            }
        }
        controller->states.push_back(std::move(info));
    }
    // Objects keep their keys sorted, not in file order, so with several states the starting
    // one must be named.
    controller->defaultState = 0;
    if (const auto def = data.find("default"); def != data.end() || controller->states.size() > 1) {
        // A default that is given must be a string naming a state, even when there is only one
        // state. With states closed and open, sorted order puts open at index 1.
        controller->defaultState = def != data.end() && def->is_string()
                                       ? controller->stateIndex(def->get<std::string>())
                                       : -1;
        if (controller->defaultState < 0) {
            error = "default must name the state to start in";
            return nullptr;
        }
    }
    if (const auto transitions = data.find("transitions"); transitions != data.end()) {
        if (!transitions->is_array()) {
            error = "transitions must be an array";
            return nullptr;
        }
        for (std::size_t i = 0; i < transitions->size(); ++i) {
            const nlohmann::json& t = (*transitions)[i];
            const std::string at = "transitions[" + std::to_string(i) + "]";
            AnimatorTransition out;
            // The order of these tests matters: indexing a const JSON object with a key it lacks
            // is undefined, so contains() comes before the lookups.
            if (!t.is_object() || !t.contains("from") || !t.contains("to") ||
                !t["from"].is_string() || !t["to"].is_string()) {
                error = at + " needs \"from\" and \"to\" state names";
                return nullptr;
            }
            const std::string from = t["from"];
            // The word any gives -1, the same number as an unknown name, so the check below
            // compares the word again to tell them apart.
            out.from = from == "any" ? -1 : controller->stateIndex(from);
            out.to = controller->stateIndex(t["to"].get<std::string>());
            if ((from != "any" && out.from < 0) || out.to < 0) {
                error = at + " names a state that does not exist";
                return nullptr;
            }
            out.afterEnd = t.value("afterEnd", false);
            if (const auto when = t.find("when"); when != t.end()) {
                if (!when->is_object()) {
                    error = at + ".when must map parameter names to values";
                    return nullptr;
                }
                for (const auto& [name, value] : when->items()) {
                    const int p = controller->parameterIndex(name);
                    // Triggers are written with true or false here just like bools; the kind of
                    // the parameter is not looked at.
                    if (p < 0 || !value.is_boolean()) {
                        error = at + ".when." + name + " must name a parameter with true or false";
                        return nullptr;
                    }
                    out.conditions.push_back({p, value.get<bool>()});
                }
            }
            controller->transitions.push_back(std::move(out));
        }
    }
    return controller;
}

} // namespace tw::render
