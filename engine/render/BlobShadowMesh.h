#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <vector>

namespace tw::render {

// A corner of a ground shadow as the shadow shader reads it: where it lies, where it sits in
// the patch (-1 to 1 across and along) and how dark the patch is.
struct ShadowVertex {
    glm::vec3 position{0.0f};
    glm::vec2 patch{0.0f};
    float alpha = 0.0f; // follows `patch`: the shader reads both as one vec3
};

// The object casting the shadow and the patch it casts.
struct BlobShadowShape {
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::vec2 size{1.0f}; // across, along the forward axis
    float opacity = 0.5f;
    float fadeStart = 1.5f;             // height above the ground where the patch starts to fade
    float fadeEnd = 4.5f;               // and where it is gone
    glm::vec3 light{0.0f, -1.0f, 0.0f}; // the way the sunlight travels
};

// The ground's height under a world point (x, z), or nothing where there is no ground.
using GroundHeight = std::function<std::optional<float>(float x, float z)>;

// The patch's grid lies on the ground a little above it, so it follows bumps and slopes.
inline constexpr int kShadowCells = 4;
inline constexpr float kShadowLift = 0.05f;

// Appends the patch's triangles, each corner of its grid on the ground below it (or level with
// the ground under the object where the ground ends); nothing when there is no ground under the
// object, or it is too high above it. The higher the object and the lower the sun, the further
// the patch falls away from the sun, at most its own length.
void appendBlobShadow(const BlobShadowShape& shape, const GroundHeight& ground,
                      std::vector<ShadowVertex>& out);

} // namespace tw::render
