/*
 * Supplies the component and data types that scene tests fill from JSON. Each describe function
 * maps a scene key or method name to a member, and the loader and the stored method calls work
 * through that table. Types must be registered through registerTestTypes before a scene that names
 * them is loaded.
 */
#pragma once

#include "Recorder.h"
#include "engine/core/Engine.h"
#include "engine/core/MethodCall.h"

#include <array>
#include <string>
#include <vector>

namespace twtest {

// Scene data may give a number instead of a name, so the order matters: SOLDIERS is 3.
enum class Cargo { NUCLEAR_WASTE, MISSILES, WEAPON_BOXES, SOLDIERS };
// The argument's value is unused; its type selects this overload for Cargo.
constexpr std::array<tw::EnumName<Cargo>, 4> enumNames(Cargo) {
    return {{{Cargo::NUCLEAR_WASTE, "NUCLEAR_WASTE"},
             {Cargo::MISSILES, "MISSILES"},
             {Cargo::WEAPON_BOXES, "WEAPON_BOXES"},
             {Cargo::SOLDIERS, "SOLDIERS"}}};
}

// A nested plain struct with references, like a level entry.
struct Stage {
    int number = 0;
    float timeLimit = 0.0f;
    tw::Handle<tw::SceneObject> startPoint;
    std::vector<tw::Handle<Recorder>> watchers;
    // A nested struct is described like a component, which lets errors name a path such as
    // stages[1].timeLimit.
    static void describe(tw::StructFields<Stage>& f) {
        f.field("number", &Stage::number)
            .field("timeLimit", &Stage::timeLimit)
            .field("startPoint", &Stage::startPoint)
            .field("watchers", &Stage::watchers);
    }
};

// Holds one field of every kind scene data can fill, and methods callable by name.
class Holder : public tw::Component {
    TW_COMPONENT(Holder)
public:
    // The strings are what scenes must spell exactly; an unknown key makes the load fail. The
    // members runtimeOnly and replies are left out, so scene data can't set them.
    static void describe(tw::TypeBuilder<Holder>& t) {
        t.field("count", &Holder::count)
            .field("speed", &Holder::speed)
            .field("flag", &Holder::flag)
            .field("title", &Holder::title)
            .field("cargo", &Holder::cargo)
            .field("offset", &Holder::offset)
            .field("tint", &Holder::tint)
            .field("turn", &Holder::turn)
            .field("distances", &Holder::distances)
            .field("names", &Holder::names)
            .field("target", &Holder::target)
            .field("recorder", &Holder::recorder)
            .field("targets", &Holder::targets)
            .field("stages", &Holder::stages)
            .field("clip", &Holder::clip)
            .field("onClick", &Holder::onClick)
            .method("Bump", &Holder::Bump)
            .method("Add", &Holder::Add)
            .method("Scale", &Holder::Scale)
            .method("Rename", &Holder::Rename)
            .method("Toggle", &Holder::Toggle)
            .method("Point", &Holder::Point)
            .message("Reply", &Holder::Reply);
    }

    // These defaults stand when a scene leaves a field out, so the tests that expect a count of 0
    // after a load depend on them.
    int count = 0;
    float speed = 1.0f;
    bool flag = false;
    std::string title;
    Cargo cargo = Cargo::NUCLEAR_WASTE;
    tw::Vec3 offset{0.0f};
    tw::Color tint{1.0f};
    // The real part comes first, so this is the identity rotation.
    tw::Quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    // The braces zero all four slots; a shorter list in the scene leaves the others at 0.
    std::array<float, 4> distances{};
    std::vector<std::string> names;
    tw::Handle<tw::SceneObject> target;
    tw::Handle<Recorder> recorder;
    std::vector<tw::Handle<tw::SceneObject>> targets;
    std::vector<Stage> stages;
    tw::RawJson clip;
    // Each entry holds a target, a component, a method name and an optional argument. The loader
    // checks that the method exists and that the argument fits.
    std::vector<tw::MethodCall> onClick;

    // State that is not scene data: copies start without it.
    int runtimeOnly = 0;
    std::vector<std::string> replies;

    // Together with the methods below, this covers a call without an argument and one for each
    // kind: int, float, string, bool and object.
    void Bump() { ++count; }
    void Add(int amount) { count += amount; }
    void Scale(float factor) { speed *= factor; }
    void Rename(const std::string& to) { title = to; }
    void Toggle(bool on) { flag = on; }
    void Point(tw::SceneObject* at) { target = at; }
    void Reply(const std::string& text) { replies.push_back(text); }
};

// Registers the test classes for scene loading (harmless to repeat).
inline void registerTestTypes() {
    tw::registerTypes<Recorder, Holder>();
}

} // namespace twtest
