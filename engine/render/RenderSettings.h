#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace tw {

// The scene's ambient light, fog and sky colours; the first enabled one counts, defaults
// without one.
class RenderSettings : public Component {
    TW_COMPONENT(RenderSettings)
public:
    static void describe(TypeBuilder<RenderSettings>& t);

    Color ambientLight{0.38f, 0.4f, 0.45f, 1.0f};
    bool fog = false;
    Color fogColor{0.72f, 0.78f, 0.85f, 1.0f};
    float fogStartDistance = 80.0f;
    float fogEndDistance = 450.0f;
    Color skyZenith{0.22f, 0.42f, 0.78f, 1.0f};
    Color skyHorizon{0.68f, 0.78f, 0.9f, 1.0f};
    Color skyGround{0.42f, 0.4f, 0.36f, 1.0f};
};

} // namespace tw
