/*
 * Lists each setting by name and member pointer for the type description; a field added to the
 * class stays out of that description until it is chained here too.
 */
#include "engine/render/RenderSettings.h"

namespace tw {

void RenderSettings::describe(TypeBuilder<RenderSettings>& t) {
    t.field("ambientLight", &RenderSettings::ambientLight)
        .field("fog", &RenderSettings::fog)
        .field("fogColor", &RenderSettings::fogColor)
        .field("fogStartDistance", &RenderSettings::fogStartDistance)
        .field("fogEndDistance", &RenderSettings::fogEndDistance)
        .field("skyZenith", &RenderSettings::skyZenith)
        .field("skyHorizon", &RenderSettings::skyHorizon)
        .field("skyGround", &RenderSettings::skyGround);
}

} // namespace tw
