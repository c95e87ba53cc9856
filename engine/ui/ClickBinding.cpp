/*
 * Reads a stored call from scene data and performs it by name. Reading picks the argument's kind
 * from the type of the JSON value and fills the one field that goes with it, and argument() later
 * uses that kind to choose which field to pass on. invoke() looks for the receiving component at
 * the moment of the call, so it works with the components the target has then.
 */
#include "engine/ui/ClickBinding.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace tw::ui {

Argument ClickBinding::argument() const {
    switch (argumentKind) {
    case ArgKind::None:
        return {};
    case ArgKind::Int:
        return Argument(intArgument);
    case ArgKind::Float:
        return Argument(floatArgument);
    case ArgKind::String:
        return Argument(stringArgument);
    case ArgKind::Bool:
        return Argument(boolArgument);
    case ArgKind::Object:
        return Argument(objectArgument);
    }
    // Reached only by a kind the switch does not list, which is sent as no argument.
    return {};
}

bool ClickBinding::invoke(const Log& log) const {
    SceneObject* object = target.get();
    if (object == nullptr) {
        log.warning("click binding to " + method + ": its target object is gone");
        return false;
    }
    for (std::size_t i = 0; i < object->componentCount(); ++i) {
        Component& candidate = object->component(i);
        // A named component is matched by its type name alone; whether it has the method is left
        // to callMethod, whose result is returned. The search stops at the first match either way.
        const bool named = component.empty() ? candidate.typeInfo().method(method) != nullptr
                                             : candidate.typeInfo().name() == component;
        if (named) {
            return candidate.callMethod(method, argument());
        }
    }
    log.warning("click binding: " + object->path() + " has no " +
                (component.empty() ? "component with " + method : component));
    return false;
}

} // namespace tw::ui

namespace tw {

void FieldTraits<ui::ClickBinding>::read(FieldReader& in, ui::ClickBinding& out) {
    if (!in.isObject()) {
        in.fail("a click binding is an object with target, component, method and argument");
    }
    in.forEachMember([&](std::string_view key) {
        if (key == "target") {
            FieldTraits<Handle<SceneObject>>::read(in, out.target);
        } else if (key == "component") {
            out.component = in.string();
        } else if (key == "method") {
            out.method = in.string();
        } else if (key == "argument") {
            if (in.isNull()) {
                out.argumentKind = ArgKind::None;
            } else if (in.isObject()) {
                out.argumentKind = ArgKind::Object;
                FieldTraits<Handle<SceneObject>>::read(in, out.objectArgument);
            } else if (in.isString()) {
                out.argumentKind = ArgKind::String;
                out.stringArgument = in.string();
            } else if (in.isInteger()) {
                out.argumentKind = ArgKind::Int;
                FieldTraits<int>::read(in, out.intArgument);
            } else if (in.isArray()) {
                in.fail("a click binding's argument is one value, not a list");
            } else if (const std::string raw = in.rawJson(); raw == "true" || raw == "false") {
                out.argumentKind = ArgKind::Bool;
                out.boolArgument = raw == "true";
            } else {
                // Null, objects, strings, integers, lists and booleans are ruled out above, so a
                // number such as 2.5 ends here. The integer test has to come earlier, or 2 would
                // be stored as a float.
                out.argumentKind = ArgKind::Float;
                out.floatArgument = static_cast<float>(in.number());
            }
        } else {
            in.fail("unknown click binding field '" + std::string(key) + "'");
        }
    });
    // Checked after the loop because members may come in any order; this also catches a method
    // written as an empty string.
    if (out.method.empty()) {
        in.fail("a click binding needs a method");
    }
}

} // namespace tw
