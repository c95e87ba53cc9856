/*
 * Steps a whole engine and reads transforms and camera rectangles back, to pin where the map
 * camera and the chasing object end up relative to their target. The tests share one pattern:
 * change a setting or move the target, call h.step(), then expect. Googletest builds a new fixture
 * for each test, so no moved target or switched-off component carries over.
 */
#include "KitScene.h"
#include "engine/render/Camera.h"
#include "kits/follow/Follow.h"
#include "kits/minimap/MiniMap.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace tw::kits {
namespace {

class Followers : public test::KitScene {
protected:
    // The quarter turn about up swings the nose from +Z to +X, so a result worked out in the
    // target's frame differs from one in world axes. Three unequal coordinates make swapped axes
    // show.
    Followers() {
        target = &h.create("Vehicle");
        target->transform().setPositionAndRotation(Vec3(10, 2, 5),
                                                   glm::angleAxis(glm::radians(90.0f), kUp));
    }
    SceneObject* target = nullptr;
};

TEST_F(Followers, TheMinimapLooksStraightDownOverItsTarget) {
    SceneObject& root = h.create("MiniMap");
    SceneObject& cam = h.create("MiniMapCamera", &root);
    MiniMap& map = cam.addComponent<MiniMap>();
    map.SetTarget(target);
    h.step();
    // The height counts from the target, not from y = 0, hence the target's own 2.
    EXPECT_LT(glm::length(cam.transform().position() - Vec3(10, 2 + map.height, 5)), 1e-4f);
    EXPECT_LT(glm::length(cam.transform().forward() - (-kUp)), 1e-4f);
    // The target's nose (+X here) is at the top of the view.
    EXPECT_LT(glm::length(cam.transform().up() - kRight), 1e-4f);

    map.rotateWithTarget = false;
    h.step();
    EXPECT_LT(glm::length(cam.transform().up() - kForward), 1e-4f);

    // Hidden with its root, it stops following.
    root.setActive(false);
    target->transform().setPosition(Vec3(100, 0, 0));
    h.step();
    EXPECT_NEAR(cam.transform().position().x, 10.0f, 1e-4f);
}

struct WindowShape {
    const char* name;
    Vec2 screen;
};

// Followers is already a googletest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class MiniMapWindows : public Followers, public ::testing::WithParamInterface<WindowShape> {};

// Laid out as 256 by 202 pixels, 19 from the left and 72 from the top of a 1280x720 screen.
TEST_P(MiniMapWindows, KeepTheMapsShapeAndCorner) {
    SceneObject& cam = h.create("MiniMapCamera");
    cam.addComponent<Camera>().rect = Vec4(0.015f, 0.62f, 0.2f, 0.28f);
    cam.addComponent<MiniMap>().SetTarget(target);
    const Vec2 screen = GetParam().screen;
    h->setScreenSize(screen);
    h.step();
    const Vec4 r = cam.getComponent<Camera>()->rect;
    // The tighter side sets the scale. Wide gives min(2, 1) = 1, so the map stays 256 pixels
    // across and its share of the width halves to 0.1; Tall gives 0.5625, a map 144 pixels wide.
    const float scale = std::min(screen.x / 1280.0f, screen.y / 720.0f);
    EXPECT_NEAR(r.z * screen.x / (r.w * screen.y), 256.0f / 201.6f, 1e-3f);
    EXPECT_NEAR(r.w * screen.y, 201.6f * scale, 1e-2f);
    EXPECT_NEAR(r.x * screen.x, 19.2f * scale, 1e-2f);
    // The rectangle's y runs up from the bottom, so the gap above is 1 - 0.62 - 0.28 = 0.1, or 72
    // of 720 pixels.
    EXPECT_NEAR((1.0f - r.y - r.w) * screen.y, 72.0f * scale, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, MiniMapWindows,
                         ::testing::Values(WindowShape{"Reference", Vec2(1280, 720)},
                                           WindowShape{"Wide", Vec2(2560, 720)},
                                           WindowShape{"Tall", Vec2(720, 1280)},
                                           WindowShape{"Small", Vec2(640, 360)}),
                         [](const ::testing::TestParamInfo<WindowShape>& c) {
                             return std::string(c.param.name);
                         });

struct FollowCase {
    const char* name;
    bool inTargetFrame;
    Vec3 expected; // for an offset of (0, 3, -6) and the target above
};

class FollowOffsets : public Followers, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(FollowOffsets, KeepsItsOffset) {
    Follow& f = h.add<Follow>("Chaser");
    f.SetTarget(target);
    f.offset = Vec3(0, 3, -6);
    f.offsetInTargetFrame = GetParam().inTargetFrame;
    h.step();
    EXPECT_LT(glm::length(f.transform().position() - GetParam().expected), 1e-4f);
}

// From the target at (10, 2, 5), the world offset adds up to (10, 5, -1). Turned with the target,
// (0, 3, -6) becomes (-6, 3, 0), which gives (4, 5, 5).
INSTANTIATE_TEST_SUITE_P(Frames, FollowOffsets,
                         ::testing::Values(FollowCase{"World", false, {10, 5, -1}},
                                           // Turned to face +X, its back is -X.
                                           FollowCase{"Target", true, {4, 5, 5}}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Followers, SmoothingEasesInAndTheSwitchStopsIt) {
    Follow& f = h.add<Follow>("Chaser");
    f.SetTarget(target);
    f.smoothing = 5.0f;
    h.step();
    const float first = glm::length(f.transform().position() - target->transform().position());
    EXPECT_GT(first, 1.0f); // one frame covers only part of the way
    h.runFor(2.0);
    EXPECT_LT(glm::length(f.transform().position() - target->transform().position()), 1e-3f);

    f.setEnabled(false);
    target->transform().setPosition(Vec3(-50, 0, 0));
    h.step();
    EXPECT_NEAR(f.transform().position().x, 10.0f, 1e-3f);
    f.setEnabled(true);
    f.smoothing = 0.0f;
    // Without smoothing a single step must cover the whole 60 m from x = 10.
    h.step();
    EXPECT_NEAR(f.transform().position().x, -50.0f, 1e-4f);
}

} // namespace
} // namespace tw::kits
