/*
 * Pins down how local placement, parents and world placement relate, mostly with right-angle turns
 * whose results can be worked out by hand. The first part checks the quaternion and Euler
 * conversions alone. The Transforms fixture then gives its tests a Parent with a Child below it;
 * they move one and read the other, so a wrong order of composition or a missed update shows as a
 * wrong position, direction or change stamp.
 */
#include "engine/harness/Harness.h"

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

namespace {

// Compares component by component, each difference having to be below eps, so eps is not a
// distance. The result carries both vectors, which EXPECT_TRUE prints on failure.
testing::AssertionResult near(const tw::Vec3& a, const tw::Vec3& b, float eps = 1e-4f) {
    if (glm::all(glm::epsilonEqual(a, b, eps))) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                       << b.x << ", " << b.y << ", " << b.z << ")";
}

struct EulerCase {
    tw::Vec3 degrees;
    // Where the local forward (+Z) and up (+Y) end up.
    tw::Vec3 forward;
    tw::Vec3 up;
};

class EulerAngles : public testing::TestWithParam<EulerCase> {};

// Z, then X, then Y, each about the parent's axes: rotation = Ry * Rx * Rz.
TEST_P(EulerAngles, ApplyZThenXThenY) {
    const EulerCase& c = GetParam();
    const tw::Quat q = tw::quatFromEuler(c.degrees);
    EXPECT_TRUE(near(q * tw::kForward, c.forward));
    EXPECT_TRUE(near(q * tw::kUp, c.up));
    // And back: the angles read out rebuild the same rotation.
    const tw::Quat again = tw::quatFromEuler(tw::eulerFromQuat(q));
    // Directions are compared rather than angles because at a pitch of 90, as in two of the cases,
    // different yaw and roll pairs give the same rotation.
    EXPECT_TRUE(near(again * tw::kForward, c.forward));
    EXPECT_TRUE(near(again * tw::kUp, c.up));
}

INSTANTIATE_TEST_SUITE_P(
    Table, EulerAngles,
    testing::Values(EulerCase{{0, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                    // Yaw right: forward turns towards +X.
                    EulerCase{{0, 90, 0}, {1, 0, 0}, {0, 1, 0}},
                    // Pitch down: forward turns towards -Y.
                    EulerCase{{90, 0, 0}, {0, -1, 0}, {0, 0, 1}},
                    // Roll: up turns towards -X.
                    EulerCase{{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},
                    // Roll first, then yaw about the parent's Y: up ends along +Z.
                    EulerCase{{0, 90, 90}, {1, 0, 0}, {0, 0, 1}},
                    // Pitch first sends forward to -Y, which the yaw then leaves alone.
                    EulerCase{{90, 90, 0}, {0, -1, 0}, {1, 0, 0}}));

TEST(EulerAngles, ReadBackInZeroTo360) {
    // -30 + 360 = 330 and -45 + 360 = 315, while 10 is already in range.
    const tw::Vec3 e = tw::eulerFromQuat(tw::quatFromEuler({-30.0f, -45.0f, 10.0f}));
    EXPECT_TRUE(near(e, {330.0f, 315.0f, 10.0f}, 1e-3f));
}

class Transforms : public testing::Test {
protected:
    // Members are made in this order: the harness must exist before it can create objects, and the
    // parent before the child that is put under it.
    tw::Harness h;
    tw::SceneObject& parent = h.create("Parent");
    tw::SceneObject& child = h.create("Child", &parent);
};

TEST_F(Transforms, ChildFollowsParent) {
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    parent.transform().setLocalScale({2, 2, 2});
    child.transform().setLocalPosition({0, 0, 1});
    // Scale, then turn, then shift: (0, 0, 1) doubles to (0, 0, 2), the yaw swings it to (2, 0,
    // 0), and the parent's position makes it (12, 0, 0).
    EXPECT_TRUE(near(child.transform().position(), {12, 0, 0}));
    EXPECT_TRUE(near(child.transform().forward(), {1, 0, 0}));
    EXPECT_TRUE(near(child.transform().lossyScale(), {2, 2, 2}));
    // The same chain backwards: less the parent's position (0, 0, -4), turned back (4, 0, 0),
    // halved (2, 0, 0).
    child.transform().setPosition({10, 0, -4});
    EXPECT_TRUE(near(child.transform().localPosition(), {2, 0, 0}));
}

TEST_F(Transforms, DetachKeepsWorldPlacement) {
    parent.transform().setPosition({1, 2, 3});
    parent.transform().setEulerAngles({0, 45, 0});
    child.transform().setLocalPosition({0, 0, 2});
    const tw::Vec3 before = child.transform().position();
    child.transform().setParent(nullptr);
    EXPECT_TRUE(near(child.transform().position(), before));
    EXPECT_TRUE(near(child.transform().eulerAngles(), {0, 45, 0}, 1e-3f));
    EXPECT_EQ(h->roots().back(), &child);
}

TEST_F(Transforms, TranslateAlongOwnOrWorldAxes) {
    child.transform().setParent(nullptr);
    child.transform().setEulerAngles({0, 90, 0});
    // With no space given the move is along the object's own axes, and after the yaw its +Z is
    // world +X.
    child.transform().translate({0, 0, 1});
    EXPECT_TRUE(near(child.transform().position(), {1, 0, 0}));
    child.transform().translate({0, 0, 1}, tw::Space::World);
    EXPECT_TRUE(near(child.transform().position(), {1, 0, 1}));
}

TEST_F(Transforms, LookAtFacesTheTargetUpright) {
    parent.transform().setPosition({0, 0, 0});
    parent.transform().lookAt({5, 0, 5});
    EXPECT_TRUE(near(parent.transform().forward(), glm::normalize(tw::Vec3(1, 0, 1))));
    EXPECT_TRUE(near(parent.transform().up(), {0, 1, 0}));
    parent.transform().lookAt({0, 10, 0}); // straight up: still a valid rotation
    EXPECT_TRUE(near(parent.transform().forward(), {0, 1, 0}));
}

TEST_F(Transforms, RefusesACycle) {
    parent.transform().setParent(&child.transform());
    EXPECT_EQ(parent.transform().parent(), nullptr);
    EXPECT_EQ(h.logged("cannot put"), 1);
}

TEST_F(Transforms, PathsAndRoot) {
    tw::SceneObject& grandchild = h.create("Leaf", &child);
    // The path starts below the object asked, while path() starts at the root.
    EXPECT_EQ(parent.transform().find("Child/Leaf"), &grandchild.transform());
    EXPECT_EQ(parent.transform().find("Child/Nope"), nullptr);
    EXPECT_EQ(&grandchild.transform().root(), &parent.transform());
    EXPECT_EQ(grandchild.path(), "Parent/Child/Leaf");
}

TEST_F(Transforms, ChangeStampGrowsWithAnyAncestor) {
    const auto before = child.transform().worldChangeStamp();
    parent.transform().setLocalPosition({1, 0, 0});
    const auto moved = child.transform().worldChangeStamp();
    EXPECT_GT(moved, before);
    EXPECT_EQ(child.transform().worldChangeStamp(), moved);
    child.transform().setParent(nullptr);
    // The stamp must grow even though the parent no longer counts towards it, or a reader
    // comparing stamps would miss the change.
    EXPECT_GT(child.transform().worldChangeStamp(), moved);
}

TEST_F(Transforms, ChangeStampBelowAnAncestorIgnoresWhatMovesTheAncestor) {
    tw::SceneObject& leaf = h.create("Leaf", &child);
    const auto before = leaf.transform().changeStampBelow(&parent.transform());
    parent.transform().setLocalPosition({1, 0, 0});
    EXPECT_EQ(leaf.transform().changeStampBelow(&parent.transform()), before);
    EXPECT_GT(leaf.transform().changeStampBelow(nullptr), before)
        << "with no ancestor: the world's";
    // Child lies between the leaf and the given ancestor, so its moves count, as do the leaf's
    // own.
    child.transform().setLocalPosition({0, 1, 0});
    const auto between = leaf.transform().changeStampBelow(&parent.transform());
    EXPECT_GT(between, before);
    leaf.transform().setLocalScale({2, 2, 2});
    EXPECT_GT(leaf.transform().changeStampBelow(&parent.transform()), between);
}

TEST(MoveTowards, StopsAtTheTarget) {
    EXPECT_TRUE(near(tw::moveTowards(tw::Vec3(0), tw::Vec3(10, 0, 0), 3), {3, 0, 0}));
    // The step of 3 is longer than the distance of 1, so it ends on the target. The float form
    // below also steps downwards: 5 - 2 = 3.
    EXPECT_TRUE(near(tw::moveTowards(tw::Vec3(0), tw::Vec3(1, 0, 0), 3), {1, 0, 0}));
    EXPECT_FLOAT_EQ(tw::moveTowards(5.0f, 0.0f, 2.0f), 3.0f);
}

} // namespace
