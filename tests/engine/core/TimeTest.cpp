/*
 * Checks how frame time turns into game time and physics steps. StepCounter records how many
 * physics steps ran and which delta each callback saw; the table test then compares these with the
 * clock for normal, scaled, stopped and very long frames. The last two tests cover values the
 * clock refuses or treats as zero.
 */
#include "engine/harness/Harness.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Counts its physics steps and remembers the frame time it saw during them.
class StepCounter : public tw::Component {
    TW_COMPONENT(StepCounter)
public:
    int steps = 0;
    float stepDelta = 0.0f;
    float frameDelta = 0.0f;

protected:
    // The same deltaTime call gives the fixed step here and the scaled frame time in update.
    void fixedUpdate() override {
        ++steps;
        stepDelta = time().deltaTime();
    }
    void update() override { frameDelta = time().deltaTime(); }
};

struct StepCase {
    const char* name;
    float frameSeconds;
    float timeScale;
    int frames;
    int expectedSteps;
    double expectedGameTime;
};

void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

class PhysicsSteps : public testing::TestWithParam<StepCase> {};

TEST_P(PhysicsSteps, FollowGameTime) {
    const StepCase& c = GetParam();
    tw::Harness h;
    h->time().setTimeScale(c.timeScale);
    auto& counter = h.add<StepCounter>("C");
    h.step(c.frames, c.frameSeconds);
    EXPECT_EQ(counter.steps, c.expectedSteps);
    EXPECT_NEAR(h->time().time(), c.expectedGameTime, 1e-6);
    // Unscaled time is neither scaled nor clamped: the 2 s frame counts as 2 s here but as 1/3 s
    // of game time.
    EXPECT_NEAR(h->time().unscaledTime(), c.frames * double(c.frameSeconds), 1e-6);
    // Without a step, stepDelta still has its initial 0 and says nothing about the clock.
    if (counter.steps > 0) {
        EXPECT_FLOAT_EQ(counter.stepDelta, h->time().fixedDeltaTime());
    }
    EXPECT_FLOAT_EQ(counter.frameDelta, std::min(c.frameSeconds, 1.0f / 3.0f) * c.timeScale);
}

// Steps are game time divided by 0.02 s. At half speed, 100 frames of 0.02 s make 1 s of game time
// and 50 steps; at a scale of 0.001, 1000 frames make 0.02 s and a single step.
INSTANTIATE_TEST_SUITE_P(
    Table, PhysicsSteps,
    testing::Values(StepCase{"one_step_per_frame", 0.02f, 1.0f, 50, 50, 1.0},
                    StepCase{"short_frames_accumulate", 0.01f, 1.0f, 10, 5, 0.1},
                    StepCase{"half_speed", 0.02f, 0.5f, 100, 50, 1.0},
                    StepCase{"pause_slow_motion", 0.02f, 0.001f, 1000, 1, 0.02},
                    StepCase{"stopped", 0.02f, 0.0f, 100, 0, 0.0},
                    // A 0.25 s frame is 12.5 steps: 8 run, the rest of the backlog is dropped.
                    StepCase{"slow_frame_is_capped", 0.25f, 1.0f, 1, 8, 0.25},
                    // Frames longer than 1/3 s advance game time by 1/3 s only.
                    StepCase{"huge_frame_is_clamped", 2.0f, 1.0f, 1, 8, 1.0 / 3.0}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(Time, RefusesNegativeScaleAndStep) {
    tw::Time time;
    time.setTimeScale(0.5f);
    time.setTimeScale(-1.0f);
    // Zero is refused for the step, though it is valid as a time scale; the default of 0.02 stays.
    time.setFixedDeltaTime(0.0f);
    EXPECT_FLOAT_EQ(time.timeScale(), 0.5f);
    EXPECT_FLOAT_EQ(time.fixedDeltaTime(), 0.02f);
}

TEST(Time, NegativeFrameTimeCountsAsZero) {
    tw::Harness h;
    h.step(1, -1.0f);
    EXPECT_EQ(h->time().time(), 0.0);
    // The frame is counted even though no time passes.
    EXPECT_EQ(h->time().frameCount(), 1u);
}

} // namespace
