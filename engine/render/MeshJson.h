#pragma once

#include "engine/render/MeshData.h"

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace tw::render {

// Builds a mesh described in scene data. Two forms, which may be combined:
//   "parts":     [{"shape": "box", "position": [x,y,z], "rotation": [x,y,z] (degrees),
//                  "scale": [x,y,z], "colour": [r,g,b(,a)]}, ...]  built-in shapes baked together
//   "vertices":  [[x,y,z], ...], "triangles": [i, j, k, ...], optional "colours" and "uvs"
//                with one entry per vertex; normals are computed from the triangles.
// Nothing in the data is trusted: every index and count is checked, and errors name the field.
bool meshFromJson(const nlohmann::json& data, MeshData& mesh, std::string& error);

} // namespace tw::render
