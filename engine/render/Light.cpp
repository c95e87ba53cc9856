/*
 * Passes the light's colour and intensity, by name, to the type builder.
 */
#include "engine/render/Light.h"

namespace tw {

void Light::describe(TypeBuilder<Light>& t) {
    t.field("color", &Light::color).field("intensity", &Light::intensity);
}

} // namespace tw
