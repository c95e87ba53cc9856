#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace tw {

// A soft dark patch on the ground under the object: the simple shadow of a vehicle. It lies on
// the terrain below, `size` across (width, length along the object's forward, in metres), as
// dark as `opacity` while the object is within `fadeStart` of the ground and gone by `fadeEnd`.
class BlobShadow : public Component {
    TW_COMPONENT(BlobShadow)
public:
    static void describe(TypeBuilder<BlobShadow>& t);

    Vec2 size{2.4f, 5.0f};
    float opacity = 0.5f;
    float fadeStart = 1.5f;
    float fadeEnd = 4.5f;
};

} // namespace tw
