/*
 * Checks that bodies are shown between physics steps without the simulation noticing. Stepping the
 * harness by a time that is not a whole number of 0.02 s steps leaves a remainder; beginDraw()
 * then shifts transforms to the blended place, followers along with their leaders, and endDraw()
 * restores them. Positions read between those two calls are thus the drawn ones, and outside them
 * the real ones.
 */
#include "engine/core/DrawnPlacements.h"

#include "engine/harness/Harness.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeColliders.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

// A crate sliding along +X at 10 m/s with no gravity: 0.2 m a physics step.
class DrawnBetweenSteps : public ::testing::Test {
protected:
    DrawnBetweenSteps() { registerPhysicsTypes(); }

    // Takes the harness as an argument because one test builds further engines of its own beside
    // the fixture's.
    SceneObject& slider(const char* name, Harness& in) {
        SceneObject& o = in.create(name);
        auto& body = o.addComponent<Rigidbody>();
        body.setUseGravity(false);
        o.addComponent<BoxCollider>();
        body.setVelocity(Vec3(10, 0, 0));
        return o;
    }

    Harness h;
};

TEST_F(DrawnBetweenSteps, AMovingBodyIsDrawnBetweenItsLastTwoStepsAndPutBackExactly) {
    SceneObject& crate = slider("Crate", h);
    h.step(1, 0.02f);
    const Vec3 before = crate.transform().position();
    // 30 ms: one step and half of the next.
    h.step(1, 0.03f);
    const Vec3 after = crate.transform().position();
    ASSERT_NEAR(after.x - before.x, 0.2f, 1e-3f);
    const std::uint64_t stamp = crate.transform().worldChangeStamp();

    h->beginDraw();
    // The 0.03 s hold one step and 0.01 s over, half a step, so the blend is 0.5 and the crate
    // shows 0.5 * 0.2 = 0.1 past the earlier place.
    EXPECT_NEAR(crate.transform().position().x, before.x + 0.1f, 1e-3f)
        << "drawn halfway between the step before and the last one";
    EXPECT_EQ(crate.transform().worldChangeStamp(), stamp) << "drawing is not a move";
    h->endDraw();
    // Compared without a tolerance: a rounding error here would feed into the next step and could
    // build up.
    EXPECT_EQ(crate.transform().position(), after) << "back exactly where physics left it";
    EXPECT_EQ(crate.transform().worldChangeStamp(), stamp);

    // Outside a drawing nothing is placed.
    h->drawn().place(crate.transform(), Vec3(100.0f), Quat(1, 0, 0, 0));
    EXPECT_EQ(crate.transform().position(), after);
}

TEST_F(DrawnBetweenSteps, DrawingEveryFrameLeavesTheSimulationAsItWas) {
    const auto run = [this](bool draw) {
        Harness other;
        SceneObject& crate = slider("Crate", other);
        SceneObject& ground = other.create("Ground");
        ground.transform().setPosition(Vec3(0, -1.5f, 0));
        ground.addComponent<BoxCollider>().setSize(Vec3(50, 1, 50));
        crate.getComponent<Rigidbody>()->setUseGravity(true);
        // 120 frames at 1/60 s make two seconds, or about 100 physics steps, so many drawings fall
        // between two steps.
        for (int frame = 0; frame < 120; ++frame) {
            other.step(1, 1.0f / 60.0f);
            if (draw) {
                other->beginDraw();
                other->endDraw();
            }
        }
        return std::pair(crate.transform().position(), crate.transform().rotation());
    };
    EXPECT_EQ(run(true), run(false));
}

TEST_F(DrawnBetweenSteps, WhatDidNotMoveInTheLastStepOrWasPutByHandIsDrawnWhereItIs) {
    SceneObject& crate = slider("Crate", h);
    SceneObject& still = h.create("Still");
    still.addComponent<Rigidbody>().setKinematic(true);
    // Half a step is left over, so a blend that ignored the later move would show the crate near x
    // = 0.1.
    h.step(1, 0.03f);
    // Put by hand after the step: it shows where it was put.
    crate.transform().setPosition(Vec3(5, 0, 0));
    h->beginDraw();
    EXPECT_EQ(crate.transform().position(), Vec3(5, 0, 0));
    EXPECT_EQ(still.transform().position(), Vec3(0.0f));
    h->endDraw();
}

TEST_F(DrawnBetweenSteps, FollowersMoveWithTheirLeaderEvenThroughAnotherFollower) {
    SceneObject& crate = slider("Crate", h);
    h.step(1, 0.02f);
    h.step(1, 0.03f);
    // The camera follows the crate, the arrow follows the camera, turning with it.
    SceneObject& camera = h.create("Camera");
    camera.transform().setPosition(Vec3(-5, 2, 0));
    SceneObject& arrow = h.create("Arrow");
    arrow.transform().setPosition(Vec3(0, 3, 0));
    SceneObject& fixed = h.create("Fixed");
    // Arrow is registered before the camera it follows, so the result must not depend on the order
    // of these calls.
    h->drawn().follow(arrow, camera, DrawnPlacements::Follow::ShiftAndTurn);
    h->drawn().follow(camera, crate, DrawnPlacements::Follow::Shift);
    h->drawn().follow(fixed, crate, DrawnPlacements::Follow::Shift);
    h->drawn().unfollow(fixed);

    const float real = crate.transform().position().x;
    h->beginDraw();
    const float shift = crate.transform().position().x - real;
    // 0.05 s are two steps and half of a third, and the drawn crate trails its real place by 0.5 *
    // 0.2.
    EXPECT_NEAR(shift, -0.1f, 1e-3f);
    EXPECT_NEAR(camera.transform().position().x, -5.0f + shift, 1e-4f);
    EXPECT_NEAR(arrow.transform().position().x, shift, 1e-4f);
    EXPECT_EQ(fixed.transform().position(), Vec3(0.0f));
    h->endDraw();
    EXPECT_EQ(camera.transform().position(), Vec3(-5, 2, 0));
    EXPECT_EQ(arrow.transform().position(), Vec3(0, 3, 0));

    // A follower whose leader has gone is dropped, not moved.
    h->destroy(crate);
    // A frame of zero length carries out the destruction without advancing the physics.
    h.step(1, 0.0f);
    h->beginDraw();
    EXPECT_EQ(camera.transform().position(), Vec3(-5, 2, 0));
    h->endDraw();
}

} // namespace
} // namespace tw
