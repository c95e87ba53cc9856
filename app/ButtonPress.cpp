/*
 * Lets callers press UI buttons without a pointer, finding them either by scene path or by what
 * their click binding calls. Both routes apply the same test for a usable button and end in its
 * own press(), whose result becomes the answer. Nothing is kept between calls, so each one looks
 * at the scene as it stands at that moment.
 */
#include "app/ButtonPress.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"

#include <charconv>
#include <system_error>

namespace tw::app {

namespace {

// The argument of a binding as a script would write it.
std::string argumentText(const Argument& argument) {
    // The result is compared as plain text in pressBound, so the form chosen for a kind here is
    // the form a script has to write.
    switch (argument.kind()) {
    case ArgKind::None:
        return {};
    case ArgKind::Int:
        return std::to_string(argument.asInt());
    case ArgKind::Float: {
        char buffer[32];
        // Without a precision, to_chars writes the shortest text that reads back as the same
        // value, so 0.5 becomes "0.5" and not "0.500000" as std::to_string would give.
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, argument.asFloat());
        return ec == std::errc() ? std::string(buffer, end) : std::string();
    }
    case ArgKind::String:
        return argument.asString();
    case ArgKind::Bool:
        return argument.asBool() ? "true" : "false";
    case ArgKind::Object: {
        const auto* target = argument.asObject().get();
        // An object argument is matched by its name alone; a binding without a target gives empty
        // text.
        return target != nullptr ? target->name() : std::string();
    }
    }
    return {};
}

bool usable(const ui::Selectable& selectable) {
    return selectable.isActiveAndEnabled() && selectable.isInteractable();
}

} // namespace

bool clickAt(Engine& engine, std::string_view path) {
    SceneObject* object = engine.find(path);
    if (object == nullptr) {
        return false;
    }
    auto* selectable = object->getComponent<ui::Selectable>();
    // The checks run left to right, so a missing or unusable selectable is never pressed.
    return selectable != nullptr && usable(*selectable) && selectable->press();
}

bool pressBound(Engine& engine, std::string_view component, std::string_view method,
                const std::optional<std::string>& argument) {
    for (ui::Button* button : engine.findObjectsOfType<ui::Button>()) {
        if (!usable(*button)) {
            continue;
        }
        for (const MethodCall& call : button->onClick) {
            // Without an argument from the caller, a binding matches on component and method
            // whatever argument it holds.
            if (call.component == component && call.method == method &&
                (!argument || argumentText(call.argument) == *argument)) {
                // The first match decides: if press() returns false, later buttons are not tried.
                return button->press();
            }
        }
    }
    return false;
}

} // namespace tw::app
