#pragma once

#include "engine/core/FieldTraits.h"
#include "world/Scenery.h"

#include <array>
#include <string>

namespace tw::scenery {

enum class Season { Summer, Autumn, Winter };

constexpr std::array<EnumName<Season>, 3> enumNames(Season) {
    return {{{Season::Summer, "summer"}, {Season::Autumn, "autumn"}, {Season::Winter, "winter"}}};
}

// The props' low-poly meshes, built in code with their colours in their corners and a coarser
// detail or two for the distance, registered with the renderer as made meshes once per process.
void registerSceneryMeshes();

// How many looks a kind has in a season (placements pick one by their `variant`).
int lookCount(PropKind kind, Season season);
// The made mesh's name for that look.
std::string meshName(PropKind kind, Season season, int look);
// The bounding radius of a kind's mesh at scale 1, around its centre.
float meshRadius(PropKind kind);

} // namespace tw::scenery
