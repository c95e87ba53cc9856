/*
 * Collects draw items and turns those a view can see into instanced batches. Each item is stored
 * with a world-space bounding sphere; preparing a view then culls, picks details, settles skirts,
 * sorts and merges neighbours of equal state. The results are rebuilt on each prepare while the
 * entries stay, so the same entries can be prepared again for another view. Entry indices link the
 * items, their chosen details and their neighbour offsets, so the order of adding matters.
 */
#include "engine/render/RenderQueue.h"

#include "engine/render/GpuMesh.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace tw::render {

bool GroundLayers::layered() const {
    return std::all_of(textures.begin(), textures.end(),
                       [](const Texture* t) { return t != nullptr; });
}

// Batches and instances from the last prepare stay until the next one.
void RenderQueue::clear() {
    entries_.clear();
    shadows_.clear();
}

void RenderQueue::add(const DrawItem& item) {
    if (item.mesh == nullptr || item.mesh->indexCount() == 0) {
        return;
    }
    const glm::vec3 centre = glm::vec3(item.world * glm::vec4(item.mesh->bounds().centre(), 1.0f));
    // The longest axis sets the scale, so the sphere still covers an unevenly scaled mesh: scales
    // of 1, 3 and 2 triple the radius.
    const float scale =
        std::max({glm::length(glm::vec3(item.world[0])), glm::length(glm::vec3(item.world[1])),
                  glm::length(glm::vec3(item.world[2]))});
    entries_.push_back({item, centre, item.mesh->boundingRadius() * scale});
}

void RenderQueue::prepare(const ViewParams& view) {
    visible_.clear();
    instances_.clear();
    batches_.clear();
    // The -1 marks an entry as not drawn and stays on those culled below, which is how
    // chooseSkirts recognises them.
    details_.assign(entries_.size(), -1);
    const Frustum frustum(view.projection * view.view);
    for (std::uint32_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        // Clamping keeps the shift below within the mask's layers.
        const int layer = std::clamp(e.item.layer, 0, kLayerCount - 1);
        if ((view.cullingMask & (1u << layer)) == 0) {
            continue;
        }
        // Distances are to the nearest point of the bounds, so a large object whose centre
        // lies beyond the limit but whose near side does not still shows.
        const float distance = glm::length(e.centre - view.position);
        if (distance - e.radius > cullDistanceFor(view.cullDistances, layer, view.farClip)) {
            continue;
        }
        if (!frustum.intersectsSphere(e.centre, e.radius)) {
            continue;
        }
        // A unit at detail distance d spans kDetailReferencePixels / d pixels.
        const float detailDistance = view.detailDistanceAt(distance);
        // Multiplied out so that a detail distance of zero needs no division; a `smallestPixels`
        // of 0 culls nothing here.
        if (2.0f * e.radius * kDetailReferencePixels < view.smallestPixels * detailDistance) {
            continue;
        }
        const GpuMesh* mesh = e.item.mesh;
        std::int8_t detail = 0;
        // The list must run from near to far, as the walk stops at the first detail not yet
        // reached. `errorScale` scales only the part beyond `fixed`: with fixed 10, distance 50
        // and a scale of 0.5, the switch comes at 30.
        for (const CoarserDetail& coarser : e.item.coarser) {
            if (coarser.mesh == nullptr ||
                detailDistance <=
                    coarser.fixed + (coarser.distance - coarser.fixed) * view.errorScale) {
                break;
            }
            mesh = coarser.mesh;
            ++detail;
        }
        details_[i] = detail;
        const bool groundTextured = e.item.ground != nullptr && e.item.ground->textured() &&
                                    detail < view.groundTexturedDetails;
        visible_.push_back({mesh, e.item.texture, e.item.ground, groundTextured, i, 0, distance,
                            e.item.transparent});
    }
    culled_ = entries_.size() - visible_.size();
    // Needs the details of all entries, since a neighbour may come later in the list, and must run
    // before batching, which compares the index ranges it selects.
    chooseSkirts();

    // Transparent items go far to near so that they blend over what lies behind them; opaque ones
    // are grouped by mesh and texture to make long batches.
    std::sort(visible_.begin(), visible_.end(), [](const Visible& a, const Visible& b) {
        if (a.transparent != b.transparent) {
            return !a.transparent; // opaque first
        }
        if (a.transparent && a.distance != b.distance) {
            return a.distance > b.distance;
        }
        if (a.mesh != b.mesh) {
            return std::less<>()(a.mesh, b.mesh);
        }
        if (a.texture != b.texture) {
            return std::less<>()(a.texture, b.texture);
        }
        return a.entry < b.entry; // a stable order keeps frames identical
    });

    instances_.reserve(visible_.size());
    for (const Visible& v : visible_) {
        Batch* last = batches_.empty() ? nullptr : &batches_.back();
        const IndexRange& indices = v.mesh->variants()[v.variant];
        // Only the latest batch is compared, which preserves the sorted order. Items with meshes
        // A, A, B and otherwise equal state give two batches, starting at instances 0 and 2.
        if (last == nullptr || last->mesh != v.mesh || last->texture != v.texture ||
            last->ground != v.ground || last->groundTextured != v.groundTextured ||
            last->transparent != v.transparent || last->indices.first != indices.first ||
            last->indices.count != indices.count) {
            batches_.push_back({v.mesh, v.texture, v.ground, v.groundTextured, v.transparent,
                                indices, static_cast<std::uint32_t>(instances_.size()), 0});
            last = &batches_.back();
        }
        ++last->instanceCount;
        const DrawItem& item = entries_[v.entry].item;
        // Transposed, the first three columns are the matrix's rows; the fourth row, constant for
        // an affine transform, is left out.
        const glm::mat4 rows = glm::transpose(item.world);
        instances_.push_back(
            {{rows[0], rows[1], rows[2]},
             glm::vec4(item.colour[0], item.colour[1], item.colour[2], item.colour[3]) / 255.0f});
    }
}

// A tile's side gets its skirt where the tile beside it is drawn at another detail; beside one
// not drawn there is no crack to see.
void RenderQueue::chooseSkirts() {
    for (Visible& v : visible_) {
        if (v.mesh->variants().size() < 2) {
            continue;
        }
        const std::array<std::int32_t, 4>& beside = entries_[v.entry].item.neighbours;
        std::uint32_t sides = 0;
        for (std::size_t side = 0; side < beside.size(); ++side) {
            // Neighbours are offsets from this entry, 0 meaning none. Signed 64-bit arithmetic
            // lets a negative offset fall below zero and be rejected instead of wrapping.
            const std::int64_t other = static_cast<std::int64_t>(v.entry) + beside[side];
            if (beside[side] != 0 && other >= 0 &&
                other < static_cast<std::int64_t>(details_.size())) {
                const std::int8_t detail = details_[static_cast<std::size_t>(other)];
                if (detail >= 0 && detail != details_[v.entry]) {
                    // The bits form the variant's index: sides 1 and 3 give 2 + 8 = 10.
                    sides |= 1u << side;
                }
            }
        }
        // A mesh without that many variants falls back to variant 0.
        v.variant = sides < v.mesh->variants().size() ? sides : 0;
    }
}

} // namespace tw::render
