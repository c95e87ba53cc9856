#pragma once

#include "engine/core/Component.h"
#include "engine/render/Culling.h"

namespace tw {

// Shorter view distances for the layers of small scenery, set once on the camera of its object.
class LayerCullingScript : public Component {
    TW_COMPONENT(LayerCullingScript)
public:
    static void describe(TypeBuilder<LayerCullingScript>& t);

    // Per layer, 0 meaning the camera's far plane.
    static render::LayerCullDistances distances();

protected:
    void start() override;
};

} // namespace tw
