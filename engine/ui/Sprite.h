#pragma once

#include "engine/core/FieldTraits.h"

#include <string>

namespace tw::ui {

// A picture named by its PNG file under the assets folder ("ui/lock.png"); empty for none.
// Scene data writes it as that string. The UI system loads each picture once, when first drawn.
struct Sprite {
    std::string name;
    bool operator==(const Sprite&) const = default;
};

} // namespace tw::ui

namespace tw {

template <> struct FieldTraits<ui::Sprite> {
    static constexpr bool hasHandles = false;
    static void read(FieldReader& in, ui::Sprite& out) {
        out.name = in.isNull() ? std::string() : in.string();
    }
};

} // namespace tw
