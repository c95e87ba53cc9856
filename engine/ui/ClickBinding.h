#pragma once

#include "engine/core/Argument.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Handle.h"

#include <string>

namespace tw {
class Log;
}

namespace tw::ui {

// A call a button or toggle makes when used, written in scene data:
//   {"target": {"ref": 12}, "component": "PauseMenuManager", "method": "Resume"}
//   {"target": {"ref": 30}, "component": "ModeSelectionMenu", "method": "SelectMode", "argument":
//   2}
// `argument` may be an integer, a number, a string, true/false or an object reference. With no
// `component`, the first component of the target that has the method receives the call.
struct ClickBinding {
    Handle<SceneObject> target;
    std::string component;
    std::string method;
    ArgKind argumentKind = ArgKind::None;
    int intArgument = 0;
    float floatArgument = 0;
    std::string stringArgument;
    bool boolArgument = false;
    Handle<SceneObject> objectArgument;

    Argument argument() const;
    // Calls the method; false (logged) when the target is gone or has no such method.
    bool invoke(const Log& log) const;
};

} // namespace tw::ui

namespace tw {

template <> struct FieldTraits<ui::ClickBinding> {
    static constexpr bool hasHandles = true;
    static void read(FieldReader& in, ui::ClickBinding& out);
    static void visitHandles(ui::ClickBinding& value, const HandleVisitor& visit) {
        visit(value.target);
        visit(value.objectArgument);
    }
};

} // namespace tw
