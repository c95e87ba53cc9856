#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tw::render {

// Process-wide small numbers for mesh and texture sources, so the renderer finds an object's
// GPU copy by index instead of hashing its description every frame. Equal sources share a
// number; 0 is never handed out and means "none".
std::uint32_t internMeshSource(std::string_view source);
std::uint32_t internTextureSource(std::string_view source);
// The source a number was made from; empty for 0 or an unknown number.
const std::string& meshSource(std::uint32_t id);
const std::string& textureSource(std::uint32_t id);

// A number never handed out before in this process, for GPU copies kept per component (a
// destroyed component's address may be reused by a new one; its number is not).
std::uint64_t newInstanceId();

// Mesh sources: "shape:<name>" for a built-in shape, "data:<json>" for a described mesh,
// "model:<file>.glb" or "model:<file>.glb#<node>" for a model file under the asset folder, whole
// or one node of it.
std::string shapeSource(std::string_view shape);
std::string dataSource(std::string_view json);
std::string modelSource(std::string_view fileAndNode);
// Whether a MeshRenderer's `mesh` names a model file rather than a built-in shape.
bool namesModel(std::string_view mesh);

} // namespace tw::render
