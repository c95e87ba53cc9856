#pragma once

#include "engine/core/Math.h"

namespace tw {

// A component whose colour an animator may fade: mesh renderers and the UI's images and texts.
// The animator finds it among the target object's components.
class ColourTarget {
public:
    virtual Color animatedColour() const = 0;
    virtual void setAnimatedColour(const Color& colour) = 0;

protected:
    ~ColourTarget() = default;
};

} // namespace tw
