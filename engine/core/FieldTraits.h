#pragma once

#include "engine/core/FieldReader.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <array>
#include <concepts>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace tw {

class Component;
class SceneObject;

// Called for every handle inside a value (the copier remaps those that point into the copy).
using HandleVisitor = std::function<void(HandleBase&)>;

// Nested JSON kept as text, for components that describe their own data (clips, meshes).
struct RawJson {
    std::string text;
};

// The names of an enumeration's values, declared next to it and found by argument lookup:
//   constexpr std::array<tw::EnumName<GOODS_TYPES>, 2> enumNames(GOODS_TYPES) {
//       return {{{GOODS_TYPES::NUCLEAR_WASTE, "NUCLEAR_WASTE"}, {GOODS_TYPES::MISSILES,
//       "MISSILES"}}};
//   }
// Without it an enumeration reads from numbers only.
template <class E> struct EnumName {
    E value;
    const char* name;
};

template <class S> class StructFields;

// How a C++ type reads from scene data and which handles it holds. Specialised below for every
// supported field type; a field of any other type does not compile.
template <class V, class = void> struct FieldTraits;

// Value types without handles need no visiting.
template <class V>
requires(!FieldTraits<V>::hasHandles) void visitFieldHandles(V&, const HandleVisitor&) {}
template <class V>
requires(FieldTraits<V>::hasHandles) void visitFieldHandles(V& value, const HandleVisitor& visit) {
    FieldTraits<V>::visitHandles(value, visit);
}

template <> struct FieldTraits<bool> {
    static constexpr bool hasHandles = false;
    static void read(FieldReader& in, bool& out) { out = in.boolean(); }
};

template <class I>
struct FieldTraits<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
    static constexpr bool hasHandles = false;
    static void read(FieldReader& in, I& out) {
        const std::int64_t value = in.integer();
        if (!std::in_range<I>(value)) {
            in.fail("integer " + std::to_string(value) + " out of range");
        }
        out = static_cast<I>(value);
    }
};

template <class F> struct FieldTraits<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static constexpr bool hasHandles = false;
    static void read(FieldReader& in, F& out) { out = static_cast<F>(in.number()); }
};

template <> struct FieldTraits<std::string> {
    static constexpr bool hasHandles = false;
    static void read(FieldReader& in, std::string& out) { out = in.string(); }
};

template <> struct FieldTraits<RawJson> {
    static constexpr bool hasHandles = false;
    static void read(FieldReader& in, RawJson& out) { out.text = in.rawJson(); }
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    enumNames(e);
};

template <class E> struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr bool hasHandles = false;
    static void read(FieldReader& in, E& out) {
        if (in.isString()) {
            if constexpr (NamedEnum<E>) {
                const std::string name = in.string();
                for (const auto& entry : enumNames(E{})) {
                    if (name == entry.name) {
                        out = entry.value;
                        return;
                    }
                }
                in.fail("unknown enumeration value '" + name + "'");
            } else {
                in.fail("this enumeration reads from numbers only");
            }
        }
        out = static_cast<E>(in.integer());
    }
};

namespace detail {
// Reads an array of exactly `count` numbers into `out`.
void readNumbers(FieldReader& in, float* out, std::size_t count);
// Colours: [r, g, b], [r, g, b, a] (0..1) or "#RRGGBB" / "#RRGGBBAA".
void readVec4OrColor(FieldReader& in, Vec4& out);
} // namespace detail

template <> struct FieldTraits<Vec2> {
    static constexpr bool hasHandles = false;
    static void read(FieldReader& in, Vec2& out) { detail::readNumbers(in, &out.x, 2); }
};
template <> struct FieldTraits<Vec3> {
    static constexpr bool hasHandles = false;
    static void read(FieldReader& in, Vec3& out) { detail::readNumbers(in, &out.x, 3); }
};
template <> struct FieldTraits<Vec4> {
    static constexpr bool hasHandles = false;
    static void read(FieldReader& in, Vec4& out) { detail::readVec4OrColor(in, out); }
};
// [x, y, z] Euler degrees or [x, y, z, w] quaternion.
template <> struct FieldTraits<Quat> {
    static constexpr bool hasHandles = false;
    static void read(FieldReader& in, Quat& out);
};

template <class V> struct FieldTraits<std::vector<V>> {
    static constexpr bool hasHandles = FieldTraits<V>::hasHandles;
    static void read(FieldReader& in, std::vector<V>& out) {
        const std::size_t count = in.size();
        // Sized before reading so that pending references keep stable addresses.
        out.assign(count, V{});
        for (std::size_t i = 0; i < count; ++i) {
            in.enter(i);
            FieldTraits<V>::read(in, out[i]);
            in.leave();
        }
    }
    static void visitHandles(std::vector<V>& value, const HandleVisitor& visit) {
        for (V& element : value) {
            visitFieldHandles(element, visit);
        }
    }
};

// Fixed-size arrays take up to N elements; the rest keep their defaults.
template <class V, std::size_t N> struct FieldTraits<std::array<V, N>> {
    static constexpr bool hasHandles = FieldTraits<V>::hasHandles;
    static void read(FieldReader& in, std::array<V, N>& out) {
        const std::size_t count = in.size();
        if (count > N) {
            in.fail("array holds " + std::to_string(count) + " values, at most " +
                    std::to_string(N) + " fit");
        }
        for (std::size_t i = 0; i < count; ++i) {
            in.enter(i);
            FieldTraits<V>::read(in, out[i]);
            in.leave();
        }
    }
    static void visitHandles(std::array<V, N>& value, const HandleVisitor& visit) {
        for (V& element : value) {
            visitFieldHandles(element, visit);
        }
    }
};

namespace detail {
Tracked* fitObject(const ReferenceTarget& target);
// The first component of the object (or the named component) that `accepts` takes.
Tracked* fitComponent(const ReferenceTarget& target, Component* (*accepts)(Component*));
template <class T> Component* acceptAs(Component* candidate) {
    return dynamic_cast<T*>(candidate) != nullptr ? candidate : nullptr;
}
template <class T> std::string_view handleTypeName() {
    if constexpr (std::is_same_v<T, SceneObject>) {
        return "object";
    } else if constexpr (requires { T::staticType(); }) {
        return T::staticType().name();
    } else {
        return "component";
    }
}
} // namespace detail

template <class T> struct FieldTraits<Handle<T>> {
    static constexpr bool hasHandles = true;
    static void read(FieldReader& in, Handle<T>& out) {
        if (in.isNull()) {
            out.reset();
            return;
        }
        in.reference(out, &fit, detail::handleTypeName<T>());
    }
    static void visitHandles(Handle<T>& value, const HandleVisitor& visit) { visit(value); }

private:
    static Tracked* fit(const ReferenceTarget& target) {
        if constexpr (std::is_same_v<T, SceneObject>) {
            return detail::fitObject(target);
        } else {
            return detail::fitComponent(target, &detail::acceptAs<T>);
        }
    }
};

// Plain structs with their own field list: `static void describe(tw::StructFields<S>&)`.
template <class S>
concept DescribedStruct = requires(StructFields<S>& fields) {
    S::describe(fields);
};

template <DescribedStruct S> struct FieldTraits<S> {
    static constexpr bool hasHandles = true;
    static void read(FieldReader& in, S& out);
    static void visitHandles(S& value, const HandleVisitor& visit);
};

} // namespace tw
