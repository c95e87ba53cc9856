/*
 * Forwards the game's calls by name to the host objects and classes that the installed DesktopHost
 * supplies, carrying arguments and results as JavaValue variants. A JavaClass has to be looked up
 * first; it yields static values and new objects, and a JavaObject then passes each call straight
 * on to the host object it shares. A missing host or class surfaces as HostError.
 */
#include "engine/host/Java.h"

#include "engine/core/Engine.h"
#include "engine/host/DesktopHost.h"

namespace tw {

JavaObject::JavaObject(std::shared_ptr<HostObject> object) : object_(std::move(object)) {}

void JavaObject::callWith(std::string_view method, std::span<const JavaValue> args) const {
    object_->call(method, args);
}

JavaClass::JavaClass(Engine& engine, std::string_view name) : name_(name) {
    DesktopHost* host = engine.findPart<DesktopHost>();
    if (host == nullptr) {
        throw HostError("no host app");
    }
    class_ = host->findClass(name);
    if (class_ == nullptr) {
        throw HostError("no class " + name_);
    }
}

JavaValue JavaClass::getStaticValue(std::string_view field) const {
    return class_->getStatic(field);
}

JavaObject JavaClass::newObjectWith(std::span<const JavaValue> args) const {
    return class_->construct(args);
}

JavaObject currentActivity(Engine& engine) {
    return JavaClass(engine, kHostPlayerClass).getStatic<JavaObject>(kCurrentActivityField);
}

std::string describeJavaValue(const JavaValue& value) {
    // std::visit needs an overload for each alternative of JavaValue, so a type added to the
    // variant needs one here too.
    struct Describe {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool flag) const { return flag ? "true" : "false"; }
        std::string operator()(std::int32_t number) const { return std::to_string(number); }
        std::string operator()(const std::string& text) const { return text; }
        std::string operator()(const JavaObject& object) const {
            return object.hostObject().describe();
        }
    };
    return std::visit(Describe{}, value);
}

} // namespace tw
