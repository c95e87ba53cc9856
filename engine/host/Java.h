#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace tw {

class DesktopHost;
class Engine;
class HostClass;
class HostObject;
class JavaObject;

// Every failure of the bridge: no host, no such class, field, constructor or method, arguments
// that fit none. Callers of the host drop it.
class HostError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A value passed to the host or read from it.
using JavaValue = std::variant<std::monostate, bool, std::int32_t, std::string, JavaObject>;

// A reference to an object that lives in the host app. Released when the last copy goes; keep it
// no longer than the calls that need it.
class JavaObject {
public:
    explicit JavaObject(std::shared_ptr<HostObject> object);

    // Calls a method by name; throws HostError.
    template <class... Args> void call(std::string_view method, Args&&... args) const {
        const JavaValue values[] = {JavaValue(std::forward<Args>(args))..., JavaValue()};
        callWith(method, std::span<const JavaValue>(values, sizeof...(Args)));
    }
    void callWith(std::string_view method, std::span<const JavaValue> args) const;

    HostObject& hostObject() const { return *object_; }

private:
    std::shared_ptr<HostObject> object_;
};

// A class of the host app, found by its full name ("android.content.Intent").
class JavaClass {
public:
    // Throws HostError when the engine has no host or the host no such class.
    JavaClass(Engine& engine, std::string_view name);

    // Throws HostError when there is no such field or it holds another kind of value.
    template <class T> T getStatic(std::string_view field) const {
        JavaValue value = getStaticValue(field);
        if (T* typed = std::get_if<T>(&value)) {
            return std::move(*typed);
        }
        throw HostError("static field " + name_ + "." + std::string(field) +
                        " holds another kind of value");
    }
    JavaValue getStaticValue(std::string_view field) const;

    // A new object from the constructor that takes these arguments; throws HostError.
    template <class... Args> JavaObject newObject(Args&&... args) const {
        const JavaValue values[] = {JavaValue(std::forward<Args>(args))..., JavaValue()};
        return newObjectWith(std::span<const JavaValue>(values, sizeof...(Args)));
    }
    JavaObject newObjectWith(std::span<const JavaValue> args) const;

private:
    std::string name_;
    const HostClass* class_;
};

// The engine's player class in the host app; its static field holds the current activity.
inline constexpr std::string_view kHostPlayerClass = "tarnwheel.host.GamePlayer";
inline constexpr std::string_view kCurrentActivityField = "currentActivity";

// The host app's current activity, read anew from the player class; throws HostError.
JavaObject currentActivity(Engine& engine);

// The text form of a value in the host's call records: texts as they are, objects by name.
std::string describeJavaValue(const JavaValue& value);

// An object on the host side of the bridge.
class HostObject {
public:
    virtual ~HostObject() = default;
    // How the call records name it ("activity", "android.content.Intent#1").
    virtual std::string describe() const = 0;
    // Throws HostError when it has no such method for these arguments.
    virtual void call(std::string_view method, std::span<const JavaValue> args) = 0;
};

// A class on the host side of the bridge.
class HostClass {
public:
    virtual ~HostClass() = default;
    // Throw HostError when there is no such field or constructor.
    virtual JavaValue getStatic(std::string_view field) const = 0;
    virtual JavaObject construct(std::span<const JavaValue> args) const = 0;
};

} // namespace tw
