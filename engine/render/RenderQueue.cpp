#include "engine/render/RenderQueue.h"

#include "engine/render/GpuMesh.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace tw::render {

void RenderQueue::clear() {
    entries_.clear();
}

void RenderQueue::add(const DrawItem& item) {
    if (item.mesh == nullptr || item.mesh->indexCount() == 0) {
        return;
    }
    const glm::vec3 centre = glm::vec3(item.world * glm::vec4(item.mesh->bounds().centre(), 1.0f));
    const float scale =
        std::max({glm::length(glm::vec3(item.world[0])), glm::length(glm::vec3(item.world[1])),
                  glm::length(glm::vec3(item.world[2]))});
    entries_.push_back({item, centre, item.mesh->boundingRadius() * scale});
}

void RenderQueue::prepare(const ViewParams& view) {
    visible_.clear();
    instances_.clear();
    batches_.clear();
    const Frustum frustum(view.projection * view.view);
    for (std::uint32_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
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
        const GpuMesh* mesh = e.item.mesh;
        const float detailDistance = view.detailDistanceAt(distance);
        for (const CoarserDetail& detail : e.item.coarser) {
            if (detail.mesh == nullptr || detailDistance <= detail.distance) {
                break;
            }
            mesh = detail.mesh;
        }
        visible_.push_back({i, distance, mesh});
    }
    culled_ = entries_.size() - visible_.size();

    std::sort(visible_.begin(), visible_.end(), [this](const Visible& a, const Visible& b) {
        const DrawItem& x = entries_[a.entry].item;
        const DrawItem& y = entries_[b.entry].item;
        if (x.transparent != y.transparent) {
            return !x.transparent; // opaque first
        }
        if (x.transparent) {
            return a.distance > b.distance;
        }
        if (a.mesh != b.mesh) {
            return std::less<>()(a.mesh, b.mesh);
        }
        if (x.texture != y.texture) {
            return std::less<>()(x.texture, y.texture);
        }
        return a.entry < b.entry; // a stable order keeps frames identical
    });

    instances_.reserve(visible_.size());
    for (const Visible& v : visible_) {
        const DrawItem& item = entries_[v.entry].item;
        Batch* last = batches_.empty() ? nullptr : &batches_.back();
        if (last == nullptr || last->mesh != v.mesh || last->texture != item.texture ||
            last->transparent != item.transparent) {
            batches_.push_back({v.mesh, item.texture, item.transparent,
                                static_cast<std::uint32_t>(instances_.size()), 0});
            last = &batches_.back();
        }
        ++last->instanceCount;
        const glm::mat4 rows = glm::transpose(item.world);
        instances_.push_back(
            {{rows[0], rows[1], rows[2]},
             glm::vec4(item.colour[0], item.colour[1], item.colour[2], item.colour[3]) / 255.0f});
    }
}

} // namespace tw::render
