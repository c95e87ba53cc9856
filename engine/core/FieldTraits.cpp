/*
 * Turns scene data into numeric vectors, colours and rotations, and picks the target a handle gets
 * from a resolved reference. Array shapes funnel through one exact-length number reader, and a
 * value of the wrong shape ends in the reader's fail, which does not return, so the code after
 * such a check can rely on the shape.
 */
#include "engine/core/FieldTraits.h"

#include "engine/core/SceneObject.h"

#include <charconv>

namespace tw {

namespace detail {

void readNumbers(FieldReader& in, float* out, std::size_t count) {
    if (!in.isArray() || in.size() != count) {
        in.fail("expected an array of " + std::to_string(count) + " numbers");
    }
    for (std::size_t i = 0; i < count; ++i) {
        in.enter(i);
        out[i] = static_cast<float>(in.number());
        in.leave();
    }
}

// The hex parse must stop exactly at the end of the text, so "#12345G" fails although its first
// digits parse.
void readVec4OrColor(FieldReader& in, Vec4& out) {
    if (in.isString()) {
        const std::string text = in.string();
        const bool shaped = (text.size() == 7 || text.size() == 9) && text[0] == '#';
        unsigned value = 0;
        const auto [end, error] =
            shaped ? std::from_chars(text.data() + 1, text.data() + text.size(), value, 16)
                   : std::from_chars_result{text.data(), std::errc::invalid_argument};
        if (error != std::errc() || end != text.data() + text.size()) {
            in.fail("expected a colour as \"#RRGGBB\" or \"#RRGGBBAA\", not \"" + text + "\"");
        }
        // Without an alpha pair the colour is opaque: "#FF8000" parses to 0xFF8000 and becomes
        // 0xFF8000FF.
        if (text.size() == 7) {
            value = (value << 8) | 0xffu;
        }
        for (int channel = 0; channel < 4; ++channel) {
            out[channel] = static_cast<float>((value >> (24 - 8 * channel)) & 0xffu) / 255.0f;
        }
        return;
    }
    if (in.isArray() && in.size() == 3) {
        readNumbers(in, &out.x, 3);
        out.w = 1.0f;
        return;
    }
    readNumbers(in, &out.x, 4);
}

// A reference that names a component is refused, not widened to its object.
Tracked* fitObject(const ReferenceTarget& target) {
    return target.component == nullptr ? target.object : nullptr;
}

Tracked* fitComponent(const ReferenceTarget& target, Component* (*accepts)(Component*)) {
    if (target.component != nullptr) {
        return accepts(target.component);
    }
    if (target.object == nullptr) {
        return nullptr;
    }
    for (std::size_t i = 0; i < target.object->componentCount(); ++i) {
        if (Component* c = accepts(&target.object->component(i))) {
            return c;
        }
    }
    return nullptr;
}

} // namespace detail

void FieldTraits<Quat>::read(FieldReader& in, Quat& out) {
    if (in.isArray() && in.size() == 3) {
        Vec3 degrees;
        detail::readNumbers(in, &degrees.x, 3);
        out = quatFromEuler(degrees);
        return;
    }
    float xyzw[4];
    detail::readNumbers(in, xyzw, 4);
    // The data puts w last while the constructor takes it first; normalising makes [0, 0, 0, 2]
    // the identity rotation.
    out = glm::normalize(Quat(xyzw[3], xyzw[0], xyzw[1], xyzw[2]));
}

} // namespace tw
