#pragma once

#include "engine/render/Primitives.h"

#include <string>
#include <string_view>
#include <vector>

namespace tw::render {

// Meshes that game code builds rather than reads, kept for the whole process under a name and
// drawn through the mesh source "made:<name>" (see ResourceIds.h). Full detail first, as
// makePrimitiveDetails gives them.
void registerMadeMesh(std::string_view name, std::vector<PrimitiveDetail> details);
// A copy of the mesh's details, or empty for a name never registered.
std::vector<PrimitiveDetail> madeMesh(std::string_view name);
bool hasMadeMesh(std::string_view name);
std::string madeSource(std::string_view name);

} // namespace tw::render
