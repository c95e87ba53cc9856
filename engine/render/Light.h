#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace tw {

// The sun: a directional light shining along its object's forward (+Z) axis. The first enabled
// one lights the scene.
class Light : public Component {
    TW_COMPONENT(Light)
public:
    static void describe(TypeBuilder<Light>& t);

    Color color{1.0f, 0.97f, 0.9f, 1.0f};
    float intensity = 1.0f;
};
} // namespace tw
