#pragma once

#include <glm/vec4.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace tw::render {

// What a track moves: a transform's local placement (rotation as Euler degrees) or the colour
// of the target's mesh renderer.
enum class AnimatedProperty { Position, Rotation, Scale, Colour, Alpha };

struct Keyframe {
    float time = 0.0f;
    glm::vec4 value{0.0f};
};

// One property of one object below the animator (by path of child names; "" is the animator's
// own object), linearly interpolated between keys and held before the first and after the last.
struct AnimationTrack {
    std::string path;
    AnimatedProperty property = AnimatedProperty::Position;
    std::vector<Keyframe> keys; // sorted by time
    glm::vec4 sample(float time) const;
};

struct AnimationClip {
    std::string name;
    float length = 0.0f;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
};

enum class ParameterKind { Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    ParameterKind kind = ParameterKind::Bool;
    bool initial = false;
};

struct TransitionCondition {
    int parameter = 0;
    bool value = true; // a trigger condition is always "is set"
};

struct AnimatorTransition {
    int from = -1; // -1: from any state
    int to = 0;
    std::vector<TransitionCondition> conditions;
    bool afterEnd = false; // only once the state's clip has played to its end
};

struct AnimatorStateInfo {
    std::string name;
    int clip = -1; // -1: a state that moves nothing
};

// A data-described state machine, shared by every animator that names the same description:
//   {"parameters": {"walk": "bool", "stop": "trigger"},
//    "clips": {"walk": {"loop": true, "tracks": [
//        {"path": "LegL", "property": "rotation", "keys": [[0, [20,0,0]], [0.5, [-20,0,0]]]}]}},
//    "states": {"idle": {}, "walk": {"clip": "walk"}},
//    "default": "idle",
//    "transitions": [{"from": "idle", "to": "walk", "when": {"walk": true}},
//                    {"from": "any", "to": "idle", "when": {"stop": true}}]}
// A clip's length is its last key's time unless given. Every name is checked when reading.
struct AnimatorController {
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimationClip> clips;
    std::vector<AnimatorStateInfo> states;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;

    int parameterIndex(std::string_view name) const;
    int stateIndex(std::string_view name) const;

    static std::shared_ptr<const AnimatorController> fromJson(const nlohmann::json& data,
                                                              std::string& error);
};

} // namespace tw::render
