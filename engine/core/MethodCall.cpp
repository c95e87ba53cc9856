/*
 * Reads a binding from scene data, checks it once the references are set, and later makes the call
 * it describes. Reading fills the struct in place and queues a check, because the target handle is
 * not resolved yet at that point. The call looks the component up again, since the target may have
 * gone after loading. visitHandles reports both places where a binding can hold a handle: its
 * target and an object argument.
 */
#include "engine/core/MethodCall.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace tw {

namespace {

std::string describe(const MethodCall& call) {
    return call.component + "." + call.method;
}

std::string lacks(const SceneObject& target, const std::string& component) {
    // Appended piecewise: GCC 12 warns falsely (-Wrestrict) on "'" + std::string.
    std::string text = "object '";
    text += target.path();
    text += "' has no ";
    text += component;
    return text;
}

} // namespace

bool MethodCall::call(Log& log) const {
    SceneObject* object = target.get();
    const TypeInfo* type = TypeRegistry::find(component);
    // A missing object, an unregistered type and a missing component all end as a null receiver.
    // Nothing here keeps a component pointer between calls, so none can dangle.
    Component* receiver =
        object != nullptr && type != nullptr ? object->getComponent(*type) : nullptr;
    if (receiver == nullptr) {
        log.warning("binding " + describe(*this) + ": " +
                    (object == nullptr ? "its target is gone" : lacks(*object, component)));
        return false;
    }
    return receiver->callMethod(method, argument);
}

void FieldTraits<MethodCall>::read(FieldReader& in, MethodCall& out) {
    if (!in.isObject()) {
        in.fail("expected a binding {\"target\", \"component\", \"method\"}");
    }
    int arguments = 0;
    in.forEachMember([&](std::string_view key) {
        if (key == "target") {
            FieldTraits<Handle<SceneObject>>::read(in, out.target);
        } else if (key == "component") {
            out.component = in.string();
        } else if (key == "method") {
            out.method = in.string();
        } else if (key == "int") {
            out.argument = Argument(static_cast<int>(in.integer()));
            ++arguments;
        } else if (key == "float") {
            out.argument = Argument(static_cast<float>(in.number()));
            ++arguments;
        } else if (key == "string") {
            out.argument = Argument(in.string());
            ++arguments;
        } else if (key == "bool") {
            out.argument = Argument(in.boolean());
            ++arguments;
        } else if (key == "object") {
            // An empty handle is stored first so that objectSlot() has a slot to return; the read
            // then works on the slot inside the binding, not on a temporary.
            out.argument = Argument(Handle<SceneObject>());
            FieldTraits<Handle<SceneObject>>::read(in, *out.argument.objectSlot());
            ++arguments;
        } else {
            in.fail("unknown binding key '" + std::string(key) + "'");
        }
    });
    // With both "int" and "bool" the count is 2. Without this test the later key would silently
    // replace the earlier one.
    if (arguments > 1) {
        in.fail("a binding takes at most one argument");
    }
    // The check runs after this function has returned and reads the binding through this pointer,
    // so the binding must stay at the same address until then.
    const MethodCall* binding = &out;
    in.afterReferences([binding]() -> std::string {
        const TypeInfo* type = TypeRegistry::find(binding->component);
        if (type == nullptr) {
            return "unknown component type '" + binding->component + "'";
        }
        const MethodInfo* method = type->method(binding->method);
        if (method == nullptr) {
            return binding->component + " has no method '" + binding->method + "'";
        }
        if (!binding->argument.fits(method->parameter)) {
            return describe(*binding) + " takes " + std::string(argKindName(method->parameter)) +
                   ", the binding gives " + std::string(argKindName(binding->argument.kind()));
        }
        const SceneObject* target = binding->target.get();
        if (target == nullptr) {
            return "the binding has no target";
        }
        if (target->getComponent(*type) == nullptr) {
            return lacks(*target, binding->component);
        }
        return {};
    });
}

void FieldTraits<MethodCall>::visitHandles(MethodCall& value, const HandleVisitor& visit) {
    visit(value.target);
    if (Handle<SceneObject>* object = value.argument.objectSlot()) {
        visit(*object);
    }
}

} // namespace tw
