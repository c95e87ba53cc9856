/*
 * Creates the process-wide services object by copying its template and marking the copy to outlive
 * scene loads.
 */
#include "services/ProcessServices.h"

#include "engine/core/Engine.h"

namespace tw {

SceneObject* createProcessServices(Engine& engine) {
    SceneObject* original = engine.scenes().findTemplate(kProcessServicesTemplate);
    if (original == nullptr) {
        return nullptr;
    }
    SceneObject& services = engine.instantiate(*original);
    // Sets the template's exact name on the copy, whatever instantiate called it.
    services.setName(std::string(kProcessServicesTemplate));
    engine.keepAcrossLoads(services);
    return &services;
}

} // namespace tw
