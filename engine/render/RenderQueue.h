#pragma once

#include "engine/render/BlobShadowMesh.h"
#include "engine/render/Culling.h"
#include "engine/render/MeshData.h"
#include "engine/render/ViewMath.h"

#include <array>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace tw::render {

class GpuMesh;
class Texture;

using Rgba8 = std::array<std::uint8_t, 4>;

// A coarser mesh that takes over from `distance` to the camera on, in a view of the reference
// pixel error. A view that allows a larger error scales the part beyond `fixed` (a terrain
// tile's radius, from its centre to its nearest point) by its `errorScale`.
struct CoarserDetail {
    const GpuMesh* mesh = nullptr;
    float distance = 0.0f;
    float fixed = 0.0f;
};

// What a terrain's ground is drawn from: up to five layers, each with its colour and its own
// tiling picture repeating `repeats` times per unit, and one detail picture of all their
// brightness (see the ground shader). A picture that failed to load is null.
struct GroundLayers {
    static constexpr std::size_t kMax = 5;
    std::array<const Texture*, kMax> textures{};
    std::array<glm::vec3, kMax> colours{};
    std::array<float, kMax> repeats{};
    const Texture* detail = nullptr;
    float detailRepeat = 0.125f;

    // Every layer has its own picture.
    bool layered() const;
    // Some picture can be drawn: the detail or the layers'.
    bool textured() const { return detail != nullptr || layered(); }
};

// One mesh to draw this frame.
struct DrawItem {
    const GpuMesh* mesh = nullptr;
    // Nearest first; the list ends at the first empty entry.
    std::array<CoarserDetail, 4> coarser{};
    const Texture* texture = nullptr; // null draws the plain colour
    // A terrain tile drawn from ground layers (its corners' colours are their weights); null
    // for everything else.
    const GroundLayers* ground = nullptr;
    glm::mat4 world{1.0f};
    Rgba8 colour{255, 255, 255, 255};
    int layer = 0;
    bool transparent = false;
    // For a terrain tile, the tiles beside each of its sides, as offsets from this item in the
    // order items were added (0: none). A side's skirt is drawn only where the tile beside it is
    // drawn at another detail: tiles of one detail meet exactly.
    std::array<std::int32_t, 4> neighbours{};
};

// A camera-facing puff; `size` is its diameter.
struct ParticleInstance {
    glm::vec3 position{0.0f};
    float size = 1.0f;
    Rgba8 colour{255, 255, 255, 255};
};

// What a camera sees from where: enough to cull and sort.
struct ViewParams {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 position{0.0f};
    float farClip = 1000.0f;
    LayerCullDistances cullDistances{};
    std::uint32_t cullingMask = 0xffffffffu; // layers this camera draws at all
    // Coarser details switch at distances chosen for a 720-pixel-high, 60-degree view. A view
    // that shows things larger or smaller multiplies real distances by `detailScale`; a
    // parallel view shows everything at one size and uses `detailDistance` for all (when > 0).
    float detailScale = 1.0f;
    float detailDistance = 0.0f;
    // kDetailPixelError over the error this view allows: below 1, coarser details come nearer.
    float errorScale = 1.0f;
    // Objects whose bounds look smaller than this many pixels across are not drawn (0: all are).
    float smallestPixels = 0.0f;
    // Ground tiles drawn at one of this many finest details show their layers' pictures; the
    // coarser ones, where mipmapping has averaged the pictures away, their plain colours.
    int groundTexturedDetails = 2;

    float detailDistanceAt(float distance) const {
        return detailDistance > 0.0f ? detailDistance : distance * detailScale;
    }
};

// Per-instance data as the instance block holds it: the model matrix's top three rows (its
// bottom row is always 0 0 0 1) and the colour.
struct InstanceData {
    glm::vec4 rows[3];
    glm::vec4 colour;
};
static_assert(sizeof(InstanceData) == 64, "four vec4s of a std140 array");

// Consecutive instances that share a mesh and a texture: as few draws as the mesh's copies
// allow.
struct Batch {
    const GpuMesh* mesh = nullptr;
    const Texture* texture = nullptr;
    const GroundLayers* ground = nullptr;
    bool groundTextured = false;
    bool transparent = false;
    IndexRange indices; // of one copy: the whole mesh, or the variant drawn
    std::uint32_t firstInstance = 0;
    std::uint32_t instanceCount = 0;
};

// Collects the frame's draw items once, then for each camera culls them (frustum, layer mask,
// per-layer distance) and groups what is left into as few batches as possible:
// opaque items by mesh and texture, transparent ones back to front.
class RenderQueue {
public:
    void clear();
    void add(const DrawItem& item);
    // The frame's ground shadows, in world space, drawn in every view over the opaque items.
    std::vector<ShadowVertex>& shadows() { return shadows_; }
    const std::vector<ShadowVertex>& shadows() const { return shadows_; }

    void prepare(const ViewParams& view);
    const std::vector<InstanceData>& instances() const { return instances_; }
    const std::vector<Batch>& batches() const { return batches_; }
    std::size_t culledCount() const { return culled_; }

private:
    struct Entry {
        DrawItem item;
        glm::vec3 centre;
        float radius;
    };
    // What the draw order sorts by, copied out of the entry so sorting reads no entries.
    struct Visible {
        const GpuMesh* mesh; // the detail chosen for this view
        const Texture* texture;
        const GroundLayers* ground;
        bool groundTextured;
        std::uint32_t entry;
        std::uint32_t variant; // of the mesh: which skirts a terrain tile draws
        float distance;
        bool transparent;
    };
    void chooseSkirts();

    std::vector<Entry> entries_;
    std::vector<Visible> visible_;
    std::vector<std::int8_t> details_; // per entry, the detail drawn in this view; -1: none
    std::vector<InstanceData> instances_;
    std::vector<Batch> batches_;
    std::vector<ShadowVertex> shadows_;
    std::size_t culled_ = 0;
};

} // namespace tw::render
