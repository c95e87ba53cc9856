/*
 * Hands the camera on the same object its table of per-layer view distances, once at start.
 */
#include "world/LayerCullingScript.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

namespace tw {

void LayerCullingScript::describe(TypeBuilder<LayerCullingScript>&) {}

render::LayerCullDistances LayerCullingScript::distances() {
    render::LayerCullDistances table{};
    // LevelScenery draws bushes on layer 9 and small props on 14.
    table[9] = 100.0f;
    table[14] = 150.0f;
    return table;
}

void LayerCullingScript::start() {
    if (auto* camera = object().getComponent<Camera>()) {
        camera->layerCullDistances = distances();
    }
}

} // namespace tw
