#pragma once

#include "engine/render/Image.h"
#include "engine/render/MeshData.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <glm/mat4x4.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace tw::render {

// One node's geometry at each of its detail levels, full detail first. Every primitive of the
// node's mesh is baked into one list, its material's base colour multiplied into the corners.
struct ModelMesh {
    std::vector<MeshData> details;
    // Where each level takes over, in full-detail bounding radii from the camera; 0 for the first.
    std::vector<float> radiiAway;
    // The base colour texture the node's materials share, an index into Model::images; -1 for none.
    int image = -1;
};

// A node of the model's scene, its placement relative to its parent in the game's axes.
struct ModelNode {
    std::string name;
    int parent = -1;
    glm::mat4 local{1.0f};
    // Index into Model::meshes, shared by nodes whose levels show the same glTF meshes from the
    // same distances (their stand-in nodes may differ); -1 for a node that only groups others.
    int mesh = -1;
};

// A glTF 2.0 binary model (.glb) as the renderer uses it. glTF's axes are right-handed with +X
// on the model's left; the loader mirrors X so the model's right is the game's +X, and turns the
// triangles round so they still face outwards.
//
// Detail levels follow the MSFT_lod extension: a node lists coarser stand-in nodes in
// `extensions.MSFT_lod.ids`, and `extras.MSFT_screencoverage` gives, for each, the share of the
// screen's height below which it takes over (measured with a 60° field of view). Stand-ins are
// levels of their node, not nodes of their own.
struct Model {
    std::vector<ModelNode> nodes; // parents before children
    std::vector<ModelMesh> meshes;
    std::vector<Image> images;

    // The first node of that name; -1 when there is none.
    int findNode(std::string_view name) const;
    // The node's placement in the model's space.
    glm::mat4 modelFromNode(int node) const;
    // Every node's geometry placed in the model's space, one mesh per detail level: level k takes
    // each node's level k or its coarsest. False, with `error` saying why, when the nodes use
    // different textures.
    bool baked(ModelMesh& out, std::string& error) const;
};

// Reads a self-contained .glb (no outside files). Nothing in the file is trusted: a malformed or
// truncated file gives false and an error that names `name`.
bool loadModel(const unsigned char* bytes, std::size_t size, const std::string& name, Model& model,
               std::string& error);
bool loadModelFile(const std::filesystem::path& file, Model& model, std::string& error);

// The triangles of one detail level.
inline std::size_t triangleCount(const MeshData& mesh) {
    return mesh.indices.size() / 3;
}

} // namespace tw::render
