#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tw {

class Component;
class HandleBase;
class SceneObject;
class Tracked;

// What a reference in scene data names: an object, or one particular component.
struct ReferenceTarget {
    SceneObject* object = nullptr;
    Component* component = nullptr;
};

// Chooses a handle's target from what a reference names; null when the kind does not fit.
using ReferenceFit = Tracked* (*)(const ReferenceTarget&);

// A cursor over one value of scene data, handed to field readers. Every accessor fails (with
// the file, object path and field in the message) when the value has another shape.
class FieldReader {
public:
    virtual bool isNull() const = 0;
    virtual bool isString() const = 0;
    virtual bool isArray() const = 0;
    virtual bool isObject() const = 0;

    virtual bool boolean() = 0;
    virtual std::int64_t integer() = 0;
    virtual double number() = 0;
    virtual std::string string() = 0;
    // The serialised text of the value, for components that parse their own nested data.
    virtual std::string rawJson() = 0;

    // Arrays: size, then enter(i) ... leave() around each element.
    virtual std::size_t size() = 0;
    virtual void enter(std::size_t index) = 0;
    // Objects: enter a member if present (false leaves the cursor where it was).
    virtual bool enter(std::string_view key) = 0;
    virtual void leave() = 0;
    // Enters each member in turn, calls `visit` with its key, and leaves it again.
    virtual void forEachMember(const std::function<void(std::string_view key)>& visit) = 0;

    // A reference ({"ref": id} or {"template": name}), resolved once every object exists.
    // `expected` names the target type for error messages.
    virtual void reference(HandleBase& slot, ReferenceFit fit, std::string_view expected) = 0;
    // A check that runs after the references are resolved; a non-empty result is the error.
    virtual void afterReferences(std::function<std::string()> check) = 0;

    [[noreturn]] virtual void fail(std::string_view message) = 0;

protected:
    ~FieldReader() = default;
};

} // namespace tw
