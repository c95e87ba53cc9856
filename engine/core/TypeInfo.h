#pragma once

#include "engine/core/Argument.h"
#include "engine/core/FieldTraits.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tw {

class Collider;
class Component;
struct Collision;
class SceneObject;

// The per-frame hooks and notifications a component class overrides; the engine calls only those.
enum Hook : unsigned {
    HookUpdate = 1u << 0,
    HookFixedUpdate = 1u << 1,
    HookLateUpdate = 1u << 2,
    HookTriggers = 1u << 3,
    HookCollisions = 1u << 4,
};

// Reads, copies and visits one field of an owner (a component or a plain struct), type-erased.
class FieldOps {
public:
    virtual ~FieldOps() = default;
    virtual void read(void* owner, FieldReader& in) const = 0;
    virtual void copy(void* to, const void* from) const = 0;
    virtual void visitHandles(void* owner, const HandleVisitor& visit) const = 0;
    virtual bool hasHandles() const = 0;
};

struct FieldInfo {
    std::string name;
    std::unique_ptr<const FieldOps> ops;
};

// A method callable by name: by delayed calls, button bindings and (if a receiver) messages.
struct MethodInfo {
    std::string name;
    ArgKind parameter = ArgKind::None;
    bool receivesMessages = false;
    std::function<void(Component&, const Argument&)> call;
};

const FieldInfo* findField(const std::vector<FieldInfo>& fields, std::string_view name);

// A rule a field's value must keep, checked as scene data is read: why the value breaks it, or
// empty. The loader reports it with the file, object and field (see FieldChecks.h).
template <class V> using FieldCheck = std::function<std::string(const V&)>;

namespace detail {

// Owners reached through a Component pointer (component fields) or directly (struct fields).
struct ViaComponent {
    template <class O> static O& get(void* p) {
        return static_cast<O&>(*static_cast<Component*>(p));
    }
    template <class O> static const O& get(const void* p) {
        return static_cast<const O&>(*static_cast<const Component*>(p));
    }
};
struct Direct {
    template <class O> static O& get(void* p) { return *static_cast<O*>(p); }
    template <class O> static const O& get(const void* p) { return *static_cast<const O*>(p); }
};

template <class Owner, class V, class Access> class MemberFieldOps final : public FieldOps {
public:
    explicit MemberFieldOps(V Owner::*member, FieldCheck<V> check = {})
        : member_(member), check_(std::move(check)) {}
    void read(void* owner, FieldReader& in) const override {
        V& value = Access::template get<Owner>(owner).*member_;
        FieldTraits<V>::read(in, value);
        if (check_) {
            if (const std::string broken = check_(value); !broken.empty()) {
                in.fail(broken);
            }
        }
    }
    void copy(void* to, const void* from) const override {
        Access::template get<Owner>(to).*member_ = Access::template get<Owner>(from).*member_;
    }
    void visitHandles(void* owner, const HandleVisitor& visit) const override {
        visitFieldHandles(Access::template get<Owner>(owner).*member_, visit);
    }
    bool hasHandles() const override { return FieldTraits<V>::hasHandles; }

private:
    V Owner::*member_;
    FieldCheck<V> check_;
};

template <class P> constexpr ArgKind argKindOf() {
    using D = std::remove_cvref_t<P>;
    if constexpr (std::is_same_v<D, int>) {
        return ArgKind::Int;
    } else if constexpr (std::is_same_v<D, float>) {
        return ArgKind::Float;
    } else if constexpr (std::is_same_v<D, std::string>) {
        return ArgKind::String;
    } else if constexpr (std::is_same_v<D, bool>) {
        return ArgKind::Bool;
    } else if constexpr (std::is_same_v<D, SceneObject*> ||
                         std::is_same_v<D, Handle<SceneObject>>) {
        return ArgKind::Object;
    } else {
        static_assert(sizeof(P) == 0, "a method callable by name takes no argument or one int, "
                                      "float, std::string, bool or SceneObject*");
    }
}

template <class P> decltype(auto) argumentAs(const Argument& argument) {
    using D = std::remove_cvref_t<P>;
    if constexpr (std::is_same_v<D, int>) {
        return argument.asInt();
    } else if constexpr (std::is_same_v<D, float>) {
        return argument.asFloat();
    } else if constexpr (std::is_same_v<D, std::string>) {
        return argument.asString();
    } else if constexpr (std::is_same_v<D, bool>) {
        return argument.asBool();
    } else if constexpr (std::is_same_v<D, SceneObject*>) {
        return argument.asObject().get();
    } else {
        return argument.asObject();
    }
}

template <class Update, class Fixed, class Late, class TriggerEnter, class TriggerStay,
          class TriggerExit, class CollisionEnter>
constexpr unsigned hookMask() {
    using Plain = void (Component::*)();
    using Trigger = void (Component::*)(Collider&);
    using Contact = void (Component::*)(const Collision&);
    unsigned mask = 0;
    mask |= std::is_same_v<Update, Plain> ? 0u : HookUpdate;
    mask |= std::is_same_v<Fixed, Plain> ? 0u : HookFixedUpdate;
    mask |= std::is_same_v<Late, Plain> ? 0u : HookLateUpdate;
    const bool triggers = !std::is_same_v<TriggerEnter, Trigger> ||
                          !std::is_same_v<TriggerStay, Trigger> ||
                          !std::is_same_v<TriggerExit, Trigger>;
    mask |= triggers ? HookTriggers : 0u;
    mask |= std::is_same_v<CollisionEnter, Contact> ? 0u : HookCollisions;
    return mask;
}

} // namespace detail

template <class T> class TypeBuilder;

// What the engine knows about one component class: its scene-data name, the hooks it overrides,
// how to make one, its fields and its methods callable by name.
class TypeInfo {
public:
    template <class T> static TypeInfo make(std::string name, unsigned hooks);

    TypeInfo(TypeInfo&&) = default;
    TypeInfo& operator=(TypeInfo&&) = default;

    const std::string& name() const { return name_; }
    unsigned hooks() const { return hooks_; }
    bool wants(Hook hook) const { return (hooks_ & hook) != 0; }
    // Abstract or not default-constructible classes cannot come from scene data or be copied.
    bool creatable() const { return factory_ != nullptr; }
    std::unique_ptr<Component> create() const;

    const std::vector<FieldInfo>& fields() const { return fields_; }
    const FieldInfo* field(std::string_view name) const { return findField(fields_, name); }
    const std::vector<MethodInfo>& methods() const { return methods_; }
    const MethodInfo* method(std::string_view name) const;
    bool hasHandleFields() const { return hasHandleFields_; }

private:
    template <class T> friend class TypeBuilder;
    TypeInfo(std::string name, unsigned hooks) : name_(std::move(name)), hooks_(hooks) {}
    void addField(std::string name, std::unique_ptr<const FieldOps> ops);
    void addMethod(MethodInfo method);

    std::string name_;
    unsigned hooks_ = 0;
    std::unique_ptr<Component> (*factory_)() = nullptr;
    std::vector<FieldInfo> fields_;
    std::vector<MethodInfo> methods_;
    bool hasHandleFields_ = false;
};

// Passed to a component class's `static void describe(tw::TypeBuilder<Self>&)`:
//   t.field("speed", &Self::speed).method("FreezVehicle", &Self::FreezVehicle)
//    .message("ReceiveRewardFromAndroid", &Self::ReceiveRewardFromAndroid);
template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class C, class V>
    TypeBuilder& field(std::string name, V C::*member, FieldCheck<V> check = {}) {
        static_assert(std::is_base_of_v<C, T>);
        info_.addField(std::move(name),
                       std::make_unique<detail::MemberFieldOps<T, V, detail::ViaComponent>>(
                           member, std::move(check)));
        return *this;
    }

    template <class C, class R> TypeBuilder& method(std::string name, R (C::*fn)()) {
        return add(std::move(name), false, ArgKind::None,
                   [fn](Component& c, const Argument&) { (self(c).*fn)(); });
    }
    template <class C, class R, class P> TypeBuilder& method(std::string name, R (C::*fn)(P)) {
        return add(
            std::move(name), false, detail::argKindOf<P>(),
            [fn](Component& c, const Argument& a) { (self(c).*fn)(detail::argumentAs<P>(a)); });
    }
    // A method the host (or any sender) may reach with a message carrying one string.
    template <class C, class R, class P> TypeBuilder& message(std::string name, R (C::*fn)(P)) {
        static_assert(detail::argKindOf<P>() == ArgKind::String,
                      "a message receiver takes one std::string");
        return add(std::move(name), true, ArgKind::String,
                   [fn](Component& c, const Argument& a) { (self(c).*fn)(a.asString()); });
    }

    // Takes over the fields and methods a base class describes.
    template <class Base> TypeBuilder& inherit() {
        static_assert(std::is_base_of_v<Base, T>);
        TypeBuilder<Base> base(info_);
        Base::describe(base);
        return *this;
    }

private:
    static T& self(Component& c) { return static_cast<T&>(c); }
    TypeBuilder& add(std::string name, bool receivesMessages, ArgKind parameter,
                     std::function<void(Component&, const Argument&)> call) {
        info_.addMethod(MethodInfo{std::move(name), parameter, receivesMessages, std::move(call)});
        return *this;
    }

    TypeInfo& info_;
};

template <class T> TypeInfo TypeInfo::make(std::string name, unsigned hooks) {
    TypeInfo info(std::move(name), hooks);
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        info.factory_ = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    }
    if constexpr (requires(TypeBuilder<T> & builder) { T::describe(builder); }) {
        TypeBuilder<T> builder(info);
        T::describe(builder);
    }
    return info;
}

// The field list of a plain struct used inside component fields (a level's settings, say):
//   static void describe(tw::StructFields<Level>& f) { f.field("timeLimit", &Level::timeLimit); }
template <class S> class StructFields {
public:
    template <class C, class V>
    StructFields& field(std::string name, V C::*member, FieldCheck<V> check = {}) {
        static_assert(std::is_base_of_v<C, S>);
        fields_.push_back(FieldInfo{std::move(name),
                                    std::make_unique<detail::MemberFieldOps<S, V, detail::Direct>>(
                                        member, std::move(check))});
        return *this;
    }
    const std::vector<FieldInfo>& fields() const { return fields_; }

    static const StructFields& of() {
        static const StructFields described = [] {
            StructFields fields;
            S::describe(fields);
            return fields;
        }();
        return described;
    }

private:
    std::vector<FieldInfo> fields_;
};

template <DescribedStruct S> void FieldTraits<S>::read(FieldReader& in, S& out) {
    if (!in.isObject()) {
        in.fail("expected an object");
    }
    in.forEachMember([&](std::string_view key) {
        const FieldInfo* field = findField(StructFields<S>::of().fields(), key);
        if (field == nullptr) {
            in.fail("unknown field '" + std::string(key) + "'");
        }
        field->ops->read(&out, in);
    });
}

template <DescribedStruct S>
void FieldTraits<S>::visitHandles(S& value, const HandleVisitor& visit) {
    for (const FieldInfo& field : StructFields<S>::of().fields()) {
        if (field.ops->hasHandles()) {
            field.ops->visitHandles(&value, visit);
        }
    }
}

// Component classes by their scene-data name, for the scene loader. Registration is explicit
// (each library lists its classes in one function) so that nothing depends on the linker keeping
// static initialisers; a class missing here makes any scene naming it fail to load, by name.
class TypeRegistry {
public:
    // Adding the same class twice is harmless; two classes under one name are a logic error.
    static void add(const TypeInfo& type);
    static const TypeInfo* find(std::string_view name);
};

// A class that inherits TW_COMPONENT from its base instead of declaring its own would be made and
// copied as the base: refuse it at compile time.
template <class T>
concept DeclaredComponent = std::is_same_v<typename T::TwSelf, T>;

template <DeclaredComponent... T> void registerTypes() {
    (TypeRegistry::add(T::staticType()), ...);
}

} // namespace tw

// Declares a component class to the engine. Put it first in the class body:
//   class Blinker : public tw::Component {
//       TW_COMPONENT(Blinker)
//   public:
//       static void describe(tw::TypeBuilder<Blinker>& t);   // optional: fields and methods
//   ...
// It detects which hooks the class overrides, so the engine calls only those. It leaves the
// access at private.
#define TW_COMPONENT(Class)                                                                        \
public:                                                                                            \
    using TwSelf = Class;                                                                          \
    static const ::tw::TypeInfo& staticType() {                                                    \
        static const ::tw::TypeInfo info = ::tw::TypeInfo::make<TwSelf>(                           \
            #Class,                                                                                \
            ::tw::detail::hookMask<decltype(&Class::update), decltype(&Class::fixedUpdate),        \
                                   decltype(&Class::lateUpdate), decltype(&Class::onTriggerEnter), \
                                   decltype(&Class::onTriggerStay),                                \
                                   decltype(&Class::onTriggerExit),                                \
                                   decltype(&Class::onCollisionEnter)>());                         \
        return info;                                                                               \
    }                                                                                              \
    const ::tw::TypeInfo& typeInfo() const override {                                              \
        return staticType();                                                                       \
    }                                                                                              \
                                                                                                   \
private:
