/*
 * Builds the triangles of a ground shadow on the CPU. It finds the ground under the object,
 * derives one darkness for the whole patch from the height above it, shifts the patch away from
 * the sun, then samples the ground again at each grid corner so the patch follows the terrain.
 * Results are appended, so several shadows can share one vertex list.
 */
#include "engine/render/BlobShadowMesh.h"

#include <algorithm>
#include <array>
#include <glm/geometric.hpp>

namespace tw::render {

void appendBlobShadow(const BlobShadowShape& shape, const GroundHeight& ground,
                      std::vector<ShadowVertex>& out) {
    const std::optional<float> below = ground(shape.position.x, shape.position.z);
    if (!below.has_value() || shape.opacity <= 0.0f) {
        return;
    }
    const float height = shape.position.y - *below;
    if (!(height < shape.fadeEnd)) { // too high, or not a number
        return;
    }
    // With a fade from 1.5 to 4.5, a height of 3 gives (4.5 - 3) / 3 = 0.5, so an opacity of 0.5
    // becomes an alpha of 0.25. If fadeEnd is not above fadeStart, the patch keeps full strength
    // up to the cut-off and the division is avoided.
    const float fade = shape.fadeEnd > shape.fadeStart
                           ? (shape.fadeEnd - height) / (shape.fadeEnd - shape.fadeStart)
                           : 1.0f;
    const float alpha = std::min(shape.opacity, 1.0f) * std::clamp(fade, 0.0f, 1.0f);
    // Along the forward axis as seen from above; an object on its side or nose keeps the
    // patch square to the world.
    glm::vec2 along(shape.forward.x, shape.forward.z);
    // Normalizing a vector near zero length would give unusable numbers, so a forward axis that
    // points almost straight up or down falls back to world z.
    along = glm::length(along) > 1e-4f ? glm::normalize(along) : glm::vec2(0.0f, 1.0f);
    const glm::vec2 across(along.y, -along.x);
    // Where a ray of sunlight through the object meets the ground's height below it.
    glm::vec2 middle(shape.position.x, shape.position.z);
    // A level or rising light would never reach the ground and would divide by almost zero, and a
    // negative height would push the patch towards the sun. In both cases it stays under the
    // object.
    if (shape.light.y < -1e-4f && height > 0.0f) {
        // Only the ratio of the light's parts matters, not its length: light (0.6, -0.8, 0) from a
        // height of 2 moves the patch 0.6 * 2 / 0.8 = 1.5 along x.
        glm::vec2 fall = glm::vec2(shape.light.x, shape.light.z) * (height / -shape.light.y);
        const float longest = std::max(shape.size.x, shape.size.y);
        if (glm::length(fall) > longest) {
            fall *= longest / glm::length(fall);
        }
        middle += fall;
    }

    constexpr int kCorners = kShadowCells + 1;
    std::array<ShadowVertex, kCorners * kCorners> grid;
    for (int j = 0; j < kCorners; ++j) {
        for (int i = 0; i < kCorners; ++i) {
            // Corner indices 0 to 4 become -1, -0.5, 0, 0.5 and 1, so the patch's centre lies on a
            // grid corner.
            const glm::vec2 patch(static_cast<float>(i) / kShadowCells * 2.0f - 1.0f,
                                  static_cast<float>(j) / kShadowCells * 2.0f - 1.0f);
            const glm::vec2 xz = middle + across * (patch.x * shape.size.x * 0.5f) +
                                 along * (patch.y * shape.size.y * 0.5f);
            const float y = ground(xz.x, xz.y).value_or(*below) + kShadowLift;
            grid[static_cast<std::size_t>(j * kCorners + i)] = {{xz.x, y, xz.y}, patch, alpha};
        }
    }
    const auto at = [&](int i, int j) { return grid[static_cast<std::size_t>(j * kCorners + i)]; };
    for (int j = 0; j < kShadowCells; ++j) {
        for (int i = 0; i < kShadowCells; ++i) {
            // Two triangles per cell sharing one diagonal, without an index buffer: 4 x 4 cells
            // give 96 vertices.
            out.insert(out.end(), {at(i, j), at(i, j + 1), at(i + 1, j), at(i + 1, j), at(i, j + 1),
                                   at(i + 1, j + 1)});
        }
    }
}

} // namespace tw::render
