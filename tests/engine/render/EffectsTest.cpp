/*
 * Feeds particle, skid-mark and animator code small hand-made inputs and checks the plain data
 * they expose afterwards. The particle tests share one settings builder and a fixed-step loop, so
 * the expected counts follow from rate times time. The skid-mark tests pass the index returned by
 * each add into the next one, since that index is the only link between marks. The animator tests
 * set parameters, advance time and then read the state, because a parameter change shows in the
 * state only after an advance.
 */
#include "engine/render/AnimatorPlayback.h"
#include "engine/render/ParticleSimulation.h"
#include "engine/render/SkidMarkStrip.h"

#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tw::render {
namespace {

// At the 50 per second used below, one step owes exactly one particle (50 × 0.02), which keeps the
// expected counts whole.
constexpr float kStep = 0.02f;

ParticleSettings steadySource() {
    ParticleSettings s;
    s.rate = 50.0f;
    // Equal limits leave no randomness in the lifetime, so the moment a particle dies can be
    // predicted; the size still varies.
    s.minLifetime = s.maxLifetime = 1.0f;
    s.minSize = 0.5f;
    s.maxSize = 2.0f;
    s.speed = 3.0f;
    return s;
}

void run(ParticleSimulation& sim, float seconds, bool emitting, const ParticleSettings& s,
         const glm::mat4& world = glm::mat4(1.0f)) {
    // Rounded, not truncated: 0.5 / 0.02 may come out just under 25 in floating point, and
    // truncation would then lose a step.
    const int steps = static_cast<int>(std::lround(seconds / kStep));
    for (int i = 0; i < steps; ++i) {
        sim.step(kStep, emitting, s, world);
    }
}

TEST(ParticleSimulationTest, EmitsAtItsRateAndKeepsEachParticleForItsLifetime) {
    ParticleSimulation sim(7);
    const ParticleSettings s = steadySource();
    run(sim, 0.5f, true, s);
    // 25 steps of one particle each, and the oldest is only half way through its 1 s lifetime.
    EXPECT_EQ(sim.particles().size(), 25u);
    // Brings the total to 2 s, twice the lifetime, so deaths balance births. The tolerance of one
    // covers a particle whose summed age lands right on the limit.
    run(sim, 1.5f, true, s);
    // In steady state one lifetime's worth of particles is alive.
    EXPECT_NEAR(static_cast<double>(sim.particles().size()), 50.0, 1.0);
}

TEST(ParticleSimulationTest, EmissionSwitchOffStopsNewParticlesAndTheOldOnesDieOut) {
    ParticleSimulation sim(7);
    const ParticleSettings s = steadySource();
    run(sim, 0.4f, true, s);
    const std::size_t alive = sim.particles().size();
    ASSERT_GT(alive, 0u);
    sim.step(kStep, false, s, glm::mat4(1.0f));
    EXPECT_EQ(sim.particles().size(), alive) << "nothing new, nothing dead yet";
    // The youngest particle was born just before the switch-off, so one more full lifetime
    // outlasts them all.
    run(sim, 1.0f, false, s);
    EXPECT_TRUE(sim.particles().empty());
    // On again: emission restarts at the rate, without a burst of what was owed meanwhile.
    sim.step(kStep, true, s, glm::mat4(1.0f));
    // One step at 50 per second owes one particle. Had the 1.02 s of silence been counted, about
    // 51 more would appear here.
    EXPECT_EQ(sim.particles().size(), 1u);
}

TEST(ParticleSimulationTest, ParticlesStartAtTheSourceWithinSizeSpeedAndCone) {
    ParticleSimulation sim(3);
    ParticleSettings s = steadySource();
    s.spreadDegrees = 10.0f;
    // The source stands at (5, 1, 0) turned to face +X.
    const glm::mat4 world =
        glm::rotate(glm::translate(glm::mat4(1.0f), {5, 1, 0}), glm::radians(90.0f), {0, 1, 0});
    // A burst takes no time step, so the particles have not moved yet and the exact position
    // comparison below holds. The quarter turn about Y carries local +Z onto +X, which makes local
    // +Z the emission direction.
    sim.burst(200, s, world);
    ASSERT_EQ(sim.particles().size(), 200u);
    for (const Particle& p : sim.particles()) {
        EXPECT_EQ(p.position, glm::vec3(5, 1, 0));
        EXPECT_GE(p.size, 0.5f);
        EXPECT_LE(p.size, 2.0f);
        EXPECT_NEAR(glm::length(p.velocity), 3.0f, 1e-4f);
        // The spread is measured from the axis to the edge of the cone: at 10 degrees the dot
        // product may not fall below cos 10°, about 0.985.
        EXPECT_GE(glm::dot(glm::normalize(p.velocity), glm::vec3(1, 0, 0)),
                  std::cos(glm::radians(10.0f)) - 1e-5f);
    }
}

TEST(ParticleSimulationTest, SameSeedReplaysExactly) {
    ParticleSimulation a(11);
    ParticleSimulation b(11);
    const ParticleSettings s = steadySource();
    run(a, 0.3f, true, s);
    run(b, 0.3f, true, s);
    ASSERT_EQ(a.particles().size(), b.particles().size());
    for (std::size_t i = 0; i < a.particles().size(); ++i) {
        // Compared bit for bit, since a replay has to repeat the same random draws in the same
        // order, not merely come close.
        EXPECT_EQ(a.particles()[i].velocity, b.particles()[i].velocity);
        EXPECT_EQ(a.particles()[i].size, b.particles()[i].size);
    }
}

TEST(ParticleSimulationTest, CapAndFadeOut) {
    ParticleSimulation sim(5);
    ParticleSettings s = steadySource();
    // The run below would owe 50 particles; the cap has to hold the count at ten.
    s.maxParticles = 10;
    s.colour = {1, 0.5f, 0, 1};
    run(sim, 1.0f, true, s);
    EXPECT_EQ(sim.particles().size(), 10u);
    std::vector<ParticleInstance> out;
    sim.appendInstances(s, out);
    ASSERT_EQ(out.size(), 10u);
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Alpha falls linearly with age, so a particle half way through its life has about 127 of
        // 255. The comparison by index also requires the instances to be in the particles' order.
        const float fade = 1.0f - sim.particles()[i].age / sim.particles()[i].lifetime;
        EXPECT_NEAR(out[i].colour[3], fade * 255.0f, 1.0f);
        // 0.5 × 255 = 127.5 rounds to 128 whatever the age: the fade touches alpha alone, not the
        // colour.
        EXPECT_EQ(out[i].colour[1], 128);
    }
}

TEST(SkidMarkStripTest, ChainedMarksFormOneStripFacingUp) {
    SkidMarkStrip strip(64, 0.4f);
    int last = -1;
    for (int i = 0; i < 5; ++i) {
        // The returned index is the link for the next mark; -1 starts a new strip.
        last = strip.add({0, 0, static_cast<float>(i)}, {0, 1, 0}, 0.9f, last);
        ASSERT_GE(last, 0);
    }
    const MeshData& mesh = strip.mesh();
    EXPECT_EQ(mesh.indices.size(), 4u * 6u) << "five marks, four quads";
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const glm::vec3 a = mesh.vertices[mesh.indices[i]].position;
        const glm::vec3 b = mesh.vertices[mesh.indices[i + 1]].position;
        const glm::vec3 c = mesh.vertices[mesh.indices[i + 2]].position;
        // Corners must run counter-clockwise seen from above, which makes the cross product point
        // up.
        EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f);
    }
    // The marks run along Z, so the width lies across X. Every vertex in the mesh is checked, so
    // unused room for marks must not show up as vertices at zero.
    for (const Vertex& v : mesh.vertices) {
        EXPECT_NEAR(std::abs(v.position.x), 0.2f, 1e-5f) << "half the width either side";
        EXPECT_GT(v.position.y, 0.0f) << "lifted off the ground";
        // The strength becomes alpha: 0.9 × 255 = 229.5, rounded to 230.
        EXPECT_EQ(v.colour[3], 230);
    }
}

TEST(SkidMarkStripTest, NoContactOrNoStrengthBreaksTheStrip) {
    SkidMarkStrip strip;
    int last = strip.add({0, 0, 0}, {0, 1, 0}, 1.0f, -1);
    last = strip.add({0, 0, 1}, {0, 1, 0}, 1.0f, last);
    // A zero normal stands for no ground contact. The -1 returned can be passed on as it is, and
    // the next mark then starts a new strip.
    EXPECT_EQ(strip.add({0, 0, 2}, {0, 0, 0}, 1.0f, last), -1) << "airborne wheel";
    EXPECT_EQ(strip.add({0, 0, 2}, {0, 1, 0}, 0.0f, last), -1);
    const int fresh = strip.add({0, 0, 3}, {0, 1, 0}, 1.0f, -1);
    strip.add({0, 0, 4}, {0, 1, 0}, 1.0f, fresh);
    EXPECT_EQ(strip.mesh().indices.size(), 2u * 6u) << "two separate quads, no bridge";
}

TEST(SkidMarkStripTest, MarksTooCloseAreSkippedAndOldOnesExpire) {
    SkidMarkStrip strip(4);
    const int first = strip.add({0, 0, 0}, {0, 1, 0}, 1.0f, -1);
    // A mark 0.05 from the previous one adds nothing and returns the previous index, so the caller
    // can keep passing it until the wheel has moved far enough.
    EXPECT_EQ(strip.add({0, 0, 0.05f}, {0, 1, 0}, 1.0f, first), first);
    int last = first;
    for (int i = 1; i <= 6; ++i) {
        // Seven marks go into room for four, leaving those at z = 3, 4, 5 and 6.
        last = strip.add({0, 0, static_cast<float>(i)}, {0, 1, 0}, 1.0f, last);
    }
    // Only the newest four marks are kept: three quads; the first mark no longer links.
    EXPECT_EQ(strip.mesh().indices.size(), 3u * 6u);
    // This mark pushes out the one at z = 3, leaving two quads between 4, 5 and 6. Its link names
    // a mark that is long gone, so it gets no quad of its own.
    EXPECT_GE(strip.add({0, 0, 9}, {0, 1, 0}, 1.0f, first), 0);
    EXPECT_EQ(strip.mesh().indices.size(), 2u * 6u) << "the stale link draws nothing";
}

std::shared_ptr<const AnimatorController> soldierController() {
    std::string error;
    auto controller = AnimatorController::fromJson(nlohmann::json::parse(R"({
        "parameters": {"walk": "bool", "stop": "trigger"},
        "clips": {
            "walk": {"loop": true, "length": 1.0, "tracks": [
                {"path": "LegL", "property": "rotation", "keys": [[0, [30, 0, 0]], [0.5, [-30, 0, 0]], [1, [30, 0, 0]]]}]},
            "fade": {"tracks": [{"property": "alpha", "keys": [[0, 1], [2, 0]]}]}
        },
        "states": {"idle": {}, "walk": {"clip": "walk"}, "gone": {"clip": "fade"}},
        "default": "idle",
        "transitions": [
            {"from": "idle", "to": "walk", "when": {"walk": true}},
            {"from": "walk", "to": "idle", "when": {"walk": false}},
            {"from": "any", "to": "gone", "when": {"stop": true}}
        ]
    })"),
                                                   error);
    // The fatal ASSERT form needs a function returning void, so a failure here is recorded and the
    // null pointer still reaches the caller.
    EXPECT_NE(controller, nullptr) << error;
    return controller;
}

TEST(AnimatorTest, BoolParameterStartsAndStopsTheWalkCycle) {
    AnimatorPlayback a(soldierController());
    a.advance(kStep);
    EXPECT_EQ(a.stateName(), "idle");
    // A state without a clip gives null, so the clip has to be checked before sampling when the
    // state is not known.
    EXPECT_EQ(a.clip(), nullptr);
    ASSERT_TRUE(a.setBool("walk", true));
    // One advance both takes the transition and runs the new state: the clip stands at 0.25 s,
    // half way from 30 to -30 degrees, which gives 0.
    a.advance(0.25f);
    EXPECT_EQ(a.stateName(), "walk");
    EXPECT_FLOAT_EQ(a.clip()->tracks[0].sample(a.clipTime()).x, 0.0f);
    a.advance(1.0f); // loops: 1.25 s is 0.25 s into the cycle
    EXPECT_NEAR(a.clip()->tracks[0].sample(a.clipTime()).x, 0.0f, 1e-4f);
    a.setBool("walk", false);
    a.advance(kStep);
    EXPECT_EQ(a.stateName(), "idle");
}

TEST(AnimatorTest, TriggerFiresOnceAndHoldsTheLastKey) {
    AnimatorPlayback a(soldierController());
    ASSERT_TRUE(a.setTrigger("stop"));
    a.advance(0.5f);
    EXPECT_EQ(a.stateName(), "gone");
    // The fade goes from 1 to 0 over 2 s, so 0.5 s in leaves 0.75.
    EXPECT_FLOAT_EQ(a.clip()->tracks[0].sample(a.clipTime()).x, 0.75f);
    a.advance(5.0f);
    EXPECT_FLOAT_EQ(a.clip()->tracks[0].sample(a.clipTime()).x, 0.0f) << "held at the end";
    EXPECT_FALSE(a.getBool("stop")) << "the transition used the trigger up";
    a.advance(0.1f);
    // The state time runs on past the clip's end: 0.5 + 5 + 0.1 = 5.6 s. A restart would have put
    // it back near 0.1.
    EXPECT_GT(a.stateTime(), 5.5f) << "an any-state transition does not restart its own target";
}

TEST(AnimatorTest, UnknownOrMismatchedParametersAreRefusedAndResetRestarts) {
    AnimatorPlayback a(soldierController());
    EXPECT_FALSE(a.setBool("run", true));
    EXPECT_FALSE(a.setBool("stop", true)) << "a trigger is not a bool";
    EXPECT_FALSE(a.setTrigger("walk"));
    a.setBool("walk", true);
    a.advance(0.3f);
    a.reset();
    EXPECT_EQ(a.stateName(), "idle");
    EXPECT_FALSE(a.getBool("walk"));
    // Enters a state directly, without a transition leading there from idle; an unknown state name
    // is refused.
    EXPECT_TRUE(a.play("gone"));
    EXPECT_FALSE(a.play("fly"));
}

TEST(AnimatorTest, AfterEndWaitsForTheClip) {
    std::string error;
    auto gate = AnimatorController::fromJson(nlohmann::json::parse(R"({
        "clips": {"open": {"tracks": [{"path": "Wing", "property": "rotation", "keys": [[0, [0,0,0]], [1.5, [0,-100,0]]]}]}},
        "states": {"opening": {"clip": "open"}, "open": {}},
        "default": "opening",
        "transitions": [{"from": "opening", "to": "open", "afterEnd": true}]
    })"),
                                             error);
    ASSERT_NE(gate, nullptr) << error;
    AnimatorPlayback a(gate);
    a.advance(1.0f);
    EXPECT_EQ(a.stateName(), "opening");
    // The clip gives no length, and its last key is at 1.5 s; linear blending puts the angle at
    // two thirds of -100 after 1 s.
    EXPECT_NEAR(a.clip()->tracks[0].sample(a.clipTime()).y, -100.0f / 1.5f, 1e-3f);
    a.advance(1.0f);
    // The clip ends during the previous advance. This extra step keeps the test from depending on
    // whether the transition happens in that same advance or the next one.
    a.advance(kStep);
    EXPECT_EQ(a.stateName(), "open");
}

// The first field becomes the test's name, so it must be unique and hold only letters, digits and
// underscores. The last is a fragment to look for in the error text.
struct BadController {
    const char* what;
    const char* json;
    const char* message;
};

class AnimatorControllerErrors : public ::testing::TestWithParam<BadController> {};

TEST_P(AnimatorControllerErrors, NameWhatIsWrong) {
    std::string error;
    EXPECT_EQ(AnimatorController::fromJson(nlohmann::json::parse(GetParam().json), error), nullptr);
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// The JSON itself parses in each row, so the refusal has to come from the controller. Several rows
// have a single state and no default, yet must report their own fault and not the missing default.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorControllerErrors,
    ::testing::Values(
        BadController{"no_states", R"({"states": {}})", "at least one state"},
        BadController{"no_default", R"({"states": {"a": {}, "b": {}}})", "default"},
        BadController{"unknown_clip", R"({"states": {"a": {"clip": "x"}}})", "states.a.clip"},
        BadController{"bad_param", R"({"parameters": {"p": "float"}, "states": {"a": {}}})",
                      "parameters.p"},
        BadController{"unknown_state",
                      R"({"states": {"a": {}}, "transitions": [{"from": "a", "to": "b"}]})",
                      "transitions[0]"},
        BadController{
            "unknown_condition",
            R"({"states": {"a": {}}, "transitions": [{"from": "a", "to": "a", "when": {"x": true}}]})",
            "when.x"},
        BadController{
            "bad_property",
            R"({"clips": {"c": {"tracks": [{"property": "size", "keys": [[0, 1]]}]}}, "states": {"a": {}}})",
            "property"},
        BadController{
            "short_key",
            R"({"clips": {"c": {"tracks": [{"property": "position", "keys": [[0, [1, 2]]]}]}}, "states": {"a": {}}})",
            "keys[0]"},
        BadController{
            "negative_time",
            R"({"clips": {"c": {"tracks": [{"property": "alpha", "keys": [[-1, 1]]}]}}, "states": {"a": {}}})",
            "time"}),
    [](const auto& p) { return std::string(p.param.what); });

} // namespace
} // namespace tw::render
