/*
 * Sorts copies of one mesh into square cells over X and Z, and stores each copy's transform and
 * byte colour with bounds for its cell. setCopies rebuilds everything from scratch, so a changed
 * cellSize takes effect only at its next call.
 */
#include "engine/render/MeshScatter.h"

#include "engine/render/ResourceIds.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <map>
#include <utility>

namespace tw {

void MeshScatter::describe(TypeBuilder<MeshScatter>& t) {
    t.field("viewDistance", &MeshScatter::viewDistance).field("cellSize", &MeshScatter::cellSize);
}

void MeshScatter::setMeshSource(const std::string& source) {
    meshId_ = render::internMeshSource(source);
}

void MeshScatter::setCopies(const std::vector<Copy>& copies, float meshRadius) {
    // Keeps the divisor below at 1 or more, even for a zero or negative cellSize.
    const float size = std::max(cellSize, 1.0f);
    std::map<std::pair<long, long>, std::vector<const Copy*>> byCell;
    for (const Copy& copy : copies) {
        // Floor, unlike truncation, keeps the cells on both sides of zero apart: at size 64, x =
        // -10 falls in cell -1 and x = 10 in cell 0.
        byCell[{std::lround(std::floor(copy.position.x / size)),
                std::lround(std::floor(copy.position.z / size))}]
            .push_back(&copy);
    }
    cells_.clear();
    copyCount_ = copies.size();
    const auto channel = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    for (const auto& [key, members] : byCell) {
        Cell& cell = cells_.emplace_back();
        Vec3 low(std::numeric_limits<float>::max());
        Vec3 high(std::numeric_limits<float>::lowest());
        float reach = 0.0f;
        for (const Copy* copy : members) {
            low = glm::min(low, copy->position);
            high = glm::max(high, copy->position);
            reach = std::max(reach,
                             meshRadius * std::max({copy->scale.x, copy->scale.y, copy->scale.z}));
            Mat4 world = glm::translate(Mat4(1.0f), copy->position);
            world = glm::rotate(world, glm::radians(copy->yawDegrees), Vec3(0.0f, 1.0f, 0.0f));
            // Applied to a vertex as scale, then yaw, then translation.
            cell.worlds.push_back(glm::scale(world, copy->scale));
            cell.colours.push_back({channel(copy->color.r), channel(copy->color.g),
                                    channel(copy->color.b), channel(copy->color.a)});
        }
        cell.centre = (low + high) * 0.5f;
        // Half the diagonal between the outermost positions, plus the largest scaled mesh radius.
        cell.radius = glm::length(high - low) * 0.5f + reach;
    }
}

} // namespace tw
