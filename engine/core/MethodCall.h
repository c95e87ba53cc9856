#pragma once

#include "engine/core/Argument.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Handle.h"

#include <string>

namespace tw {

class Log;
class SceneObject;

// A binding from scene data, as on a button's click: call `method` of the component of class
// `component` on `target`, with `argument`. The loader checks all of it when the scene loads.
struct MethodCall {
    Handle<SceneObject> target;
    std::string component;
    std::string method;
    Argument argument;

    // False (logged) when the target is gone or no longer has that component.
    bool call(Log& log) const;
};

// {"target": {"ref": "id"}, "component": "PauseMenuManager", "method": "Resume"}, with at most one
// of "int", "float", "string", "bool" or "object" ({"ref": "id"}) as the argument.
template <> struct FieldTraits<MethodCall> {
    static constexpr bool hasHandles = true;
    static void read(FieldReader& in, MethodCall& out);
    static void visitHandles(MethodCall& value, const HandleVisitor& visit);
};

} // namespace tw
