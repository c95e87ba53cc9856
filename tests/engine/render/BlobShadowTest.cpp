#include "engine/render/BlobShadowMesh.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace tw::render {
namespace {

constexpr std::size_t kPatchVertices = kShadowCells * kShadowCells * 6;

std::optional<float> flatAt2(float, float) {
    return 2.0f;
}

// A truck-sized patch turned to face +X lies flat on level ground, its length along +X, its
// corners at the patch's rim, as dark as asked while the truck is near the ground.
TEST(BlobShadowMeshTest, LiesOnTheGroundTurnedWithItsObject) {
    BlobShadowShape shape;
    shape.position = {5.0f, 3.0f, -1.0f};
    shape.forward = {1.0f, 0.3f, 0.0f}; // nose up a little: the patch still lies flat
    shape.size = {2.0f, 4.0f};
    shape.opacity = 0.6f;
    std::vector<ShadowVertex> out;
    appendBlobShadow(shape, flatAt2, out);
    ASSERT_EQ(out.size(), kPatchVertices);
    for (const ShadowVertex& v : out) {
        EXPECT_FLOAT_EQ(v.position.y, 2.0f + kShadowLift);
        EXPECT_FLOAT_EQ(v.alpha, 0.6f);
        // Along the forward axis (+X) by half the length, across (Z) by half the width.
        EXPECT_NEAR(v.position.x, 5.0f + v.patch.y * 2.0f, 1e-5f);
        EXPECT_NEAR(std::abs(v.position.z + 1.0f), std::abs(v.patch.x) * 1.0f, 1e-5f);
        EXPECT_LE(std::abs(v.patch.x), 1.0f);
        EXPECT_LE(std::abs(v.patch.y), 1.0f);
    }
    const auto rim = std::count_if(out.begin(), out.end(), [](const ShadowVertex& v) {
        return std::abs(v.patch.x) == 1.0f && std::abs(v.patch.y) == 1.0f;
    });
    EXPECT_GT(rim, 0) << "the grid reaches the patch's corners";
}

TEST(BlobShadowMeshTest, FollowsASlopeAndStaysLevelWhereTheGroundEnds) {
    BlobShadowShape shape;
    shape.position = {0.0f, 1.0f, 0.0f};
    shape.size = {4.0f, 4.0f};
    std::vector<ShadowVertex> out;
    appendBlobShadow(
        shape, [](float x, float) { return std::optional<float>(0.5f * x); }, out);
    ASSERT_EQ(out.size(), kPatchVertices);
    for (const ShadowVertex& v : out) {
        EXPECT_NEAR(v.position.y, 0.5f * v.position.x + kShadowLift, 1e-5f);
    }
    // Ground only from x = 0 on: the corners beyond it stay level with the middle's ground.
    out.clear();
    appendBlobShadow(
        shape, [](float x, float) { return x >= 0.0f ? std::optional<float>(x) : std::nullopt; },
        out);
    ASSERT_EQ(out.size(), kPatchVertices);
    for (const ShadowVertex& v : out) {
        EXPECT_NEAR(v.position.y, std::max(v.position.x, 0.0f) + kShadowLift, 1e-5f);
    }
}

struct Fade {
    float height; // of the object above the ground
    float alpha;  // of the patch; below 0: no patch at all
};

class BlobShadowFade : public ::testing::TestWithParam<Fade> {};

// Full darkness up to 1.5 m above the ground, gone at 4.5 m, evenly between.
TEST_P(BlobShadowFade, FadesWithHeightAboveTheGround) {
    BlobShadowShape shape;
    shape.position = {0.0f, 2.0f + GetParam().height, 0.0f};
    shape.opacity = 0.8f;
    shape.fadeStart = 1.5f;
    shape.fadeEnd = 4.5f;
    std::vector<ShadowVertex> out;
    appendBlobShadow(shape, flatAt2, out);
    if (GetParam().alpha < 0.0f) {
        EXPECT_TRUE(out.empty());
        return;
    }
    ASSERT_EQ(out.size(), kPatchVertices);
    EXPECT_NEAR(out.front().alpha, GetParam().alpha, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Heights, BlobShadowFade,
                         ::testing::Values(Fade{0.5f, 0.8f}, Fade{1.5f, 0.8f}, Fade{3.0f, 0.4f},
                                           Fade{4.4f, 0.8f / 30.0f}, Fade{4.5f, -1.0f},
                                           Fade{20.0f, -1.0f}, Fade{-0.5f, 0.8f}));

// The patch's middle, from the average of its corners.
glm::vec2 middleOf(const std::vector<ShadowVertex>& patch) {
    glm::vec2 sum(0.0f);
    for (const ShadowVertex& v : patch) {
        sum += glm::vec2(v.position.x, v.position.z);
    }
    return sum / static_cast<float>(patch.size());
}

struct Fall {
    glm::vec3 light;
    float height;
    glm::vec2 middle; // where the patch's middle lands
};

class BlobShadowFall : public ::testing::TestWithParam<Fall> {};

// The patch falls away from the sun by the object's height over the light's steepness, never
// further than its own length; sunlight from straight above or from below leaves it in place.
TEST_P(BlobShadowFall, FallsAwayFromTheSun) {
    BlobShadowShape shape;
    shape.position = {1.0f, 2.0f + GetParam().height, 1.0f};
    shape.size = {2.0f, 3.0f};
    shape.light = GetParam().light;
    std::vector<ShadowVertex> out;
    appendBlobShadow(shape, flatAt2, out);
    ASSERT_EQ(out.size(), kPatchVertices);
    const glm::vec2 middle = middleOf(out);
    EXPECT_NEAR(middle.x, GetParam().middle.x, 1e-4f);
    EXPECT_NEAR(middle.y, GetParam().middle.y, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Suns, BlobShadowFall,
    ::testing::Values(Fall{{0.0f, -1.0f, 0.0f}, 1.0f, {1.0f, 1.0f}},
                      Fall{{0.6f, -0.6f, 0.0f}, 1.0f, {2.0f, 1.0f}},   // 45°: as far as high
                      Fall{{0.0f, -0.5f, -1.0f}, 1.0f, {1.0f, -1.0f}}, // low: twice as far
                      Fall{{1.0f, -0.01f, 0.0f}, 1.0f, {4.0f, 1.0f}},  // at most its length
                      Fall{{0.6f, -0.6f, 0.0f}, 0.0f, {1.0f, 1.0f}},   // on the ground
                      Fall{{0.6f, 0.6f, 0.0f}, 1.0f, {1.0f, 1.0f}}));  // from below

TEST(BlobShadowMeshTest, NoGroundOrNoOpacityCastsNothing) {
    BlobShadowShape shape;
    std::vector<ShadowVertex> out;
    appendBlobShadow(
        shape, [](float, float) { return std::optional<float>(); }, out);
    EXPECT_TRUE(out.empty());
    shape.opacity = 0.0f;
    appendBlobShadow(shape, flatAt2, out);
    EXPECT_TRUE(out.empty());
    // A body the physics lost: no patch of numbers that are not numbers.
    shape.opacity = 0.5f;
    shape.position.y = std::numeric_limits<float>::quiet_NaN();
    appendBlobShadow(shape, flatAt2, out);
    EXPECT_TRUE(out.empty());
}

} // namespace
} // namespace tw::render
