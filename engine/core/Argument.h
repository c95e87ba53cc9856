#pragma once

#include "engine/core/Handle.h"

#include <string>
#include <string_view>
#include <variant>

namespace tw {

class SceneObject;

// The kinds of argument a method callable by name can take.
enum class ArgKind { None, Int, Float, String, Bool, Object };

std::string_view argKindName(ArgKind kind);

// The optional argument of a call by name (button bindings, messages).
class Argument {
public:
    Argument() = default;
    Argument(int value) : value_(value) {}
    Argument(float value) : value_(value) {}
    Argument(std::string value) : value_(std::move(value)) {}
    Argument(const char* value) : value_(std::string(value)) {}
    Argument(bool value) : value_(value) {}
    Argument(Handle<SceneObject> value) : value_(std::move(value)) {}

    ArgKind kind() const { return static_cast<ArgKind>(value_.index()); }
    int asInt() const { return std::get<int>(value_); }
    // Integers widen to floats; a binding may write 3 for a float parameter.
    float asFloat() const {
        return kind() == ArgKind::Int ? static_cast<float>(asInt()) : std::get<float>(value_);
    }
    const std::string& asString() const { return std::get<std::string>(value_); }
    bool asBool() const { return std::get<bool>(value_); }
    const Handle<SceneObject>& asObject() const { return std::get<Handle<SceneObject>>(value_); }
    // The object argument in place, for the scene loader and the copier; null for other kinds.
    Handle<SceneObject>* objectSlot() { return std::get_if<Handle<SceneObject>>(&value_); }

    // Whether a method taking `parameter` accepts this argument.
    bool fits(ArgKind parameter) const {
        return kind() == parameter || (parameter == ArgKind::Float && kind() == ArgKind::Int);
    }

private:
    // Alternatives in ArgKind order.
    std::variant<std::monostate, int, float, std::string, bool, Handle<SceneObject>> value_;
};

} // namespace tw
