/*
 * Pins down the order of component hooks by comparing a shared journal with an expected list. Each
 * table row builds objects in a fresh harness, steps frames and flips switches, while Recorder
 * components write a line per hook. Frame lengths matter: a fixed step takes 0.02 s, so frames of
 * 0.01 s bring one on in the second frame. A last test checks which per-frame hooks a type is
 * found to override.
 */
#include "TestComponents.h"
#include "engine/harness/Harness.h"

#include <functional>
#include <gtest/gtest.h>

using twtest::journal;
using twtest::Recorder;

namespace {

using Calls = std::vector<std::string>;

// Flips an object's active switch (or a component's enabled switch) from inside a frame update.
class Switcher : public tw::Component {
    TW_COMPONENT(Switcher)
public:
    std::function<void(Switcher&)> onUpdate;

protected:
    void update() override {
        if (onUpdate) {
            // The running callback is owned by this local, so it may assign a new onUpdate without
            // destroying itself.
            auto call = std::move(onUpdate);
            call(*this);
        }
    }
};

struct LifecycleCase {
    const char* name;
    // Builds objects, steps frames and changes things; the journal is compared afterwards.
    std::function<void(tw::Harness&)> run;
    // Entries read "label:hook"; those that start with "--" are markers pushed by the row itself.
    Calls expected;
};

void PrintTo(const LifecycleCase& c, std::ostream* os) {
    *os << c.name;
}

class LifecycleOrder : public testing::TestWithParam<LifecycleCase> {
protected:
    void SetUp() override {
        // The journal outlives a test, so entries from an earlier row would otherwise count in
        // this one.
        journal().clear();
        twtest::registerTestTypes();
    }
};

// Compares while the harness is still alive, so hooks that run during its teardown stay out of the
// result.
TEST_P(LifecycleOrder, MatchesTable) {
    tw::Harness h;
    GetParam().run(h);
    EXPECT_EQ(journal(), GetParam().expected);
}

// B carries two Recorders, and the label "B#2" tells the second from the first, which logs under
// the object's name. A2 is inactive and the first component of B is disabled, to cover both
// switches.
constexpr const char* kSmallScene = R"({"objects": [
  {"name": "A", "components": [{"type": "Recorder"}],
   "children": [{"name": "A1", "components": [{"type": "Recorder"}]},
                {"name": "A2", "active": false, "components": [{"type": "Recorder"}]}]},
  {"name": "B", "components": [{"type": "Recorder", "enabled": false},
                               {"type": "Recorder", "fields": {"label": "B#2"}}]}
]})";

INSTANTIATE_TEST_SUITE_P(
    Cases, LifecycleOrder,
    testing::Values(
        LifecycleCase{"scene_load_then_first_frame",
                      [](tw::Harness& h) {
                          h.writeScene("Small", kSmallScene);
                          // A failed assertion here leaves only the lambda; the journal is still
                          // compared afterwards.
                          ASSERT_TRUE(h.loadScene("Small"));
                          journal().push_back("-- frame");
                          h.step(1, 0.01f); // shorter than a physics step: no fixed update
                      },
                      // Created and enabled per object in scene order (the inactive A2 not at
                      // all, the disabled B component created only); starts all before updates.
                      {"A:awake", "A:enable", "A1:awake", "A1:enable", "B:awake", "B#2:awake",
                       "B#2:enable", "-- frame", "A:start", "A1:start", "B#2:start", "A:update",
                       "A1:update", "B#2:update", "A:late", "A1:late", "B#2:late"}},
        LifecycleCase{"inactive_object_created_on_first_activation",
                      [](tw::Harness& h) {
                          tw::SceneObject& o = h.create("A");
                          // Switched off before the component is added; on an active object awake
                          // and enable would run at once.
                          o.setActive(false);
                          o.addComponent<Recorder>();
                          h.step(1, 0.01f);
                          journal().push_back("-- activate");
                          o.setActive(true);
                          // Off and on again before a frame: enable and disable repeat, but awake
                          // runs once, and start waits for the frame and also comes once.
                          o.setActive(false);
                          o.setActive(true);
                          h.step(1, 0.01f);
                      },
                      // The two 0.01 s frames add up to one physics step in the second.
                      {"-- activate", "A:awake", "A:enable", "A:disable", "A:enable", "A:start",
                       "A:fixed", "A:update", "A:late"}},
        LifecycleCase{
            "activated_during_update_starts_next_frame",
            [](tw::Harness& h) {
                tw::SceneObject& late = h.create("L");
                late.setActive(false);
                late.addComponent<Recorder>();
                auto& s = h.add<Switcher>("S");
                // Awake and enable run inside setActive, in the middle of the update. Start and
                // the per-frame hooks wait for the next frame, so "L" has no update before the
                // marker.
                s.onUpdate = [&late](Switcher&) { late.setActive(true); };
                h.step(1, 0.01f);
                journal().push_back("-- next");
                h.step(1, 0.01f);
            },
            {"L:awake", "L:enable", "-- next", "L:start", "L:fixed", "L:update", "L:late"}},
        LifecycleCase{"deactivated_during_update_skips_the_rest_of_the_frame",
                      [](tw::Harness& h) {
                          // Added before R so that it updates first; R then loses both its update
                          // and its late update of that frame. The fixed step has already run by
                          // then.
                          auto& s = h.add<Switcher>("S");
                          h.add<Recorder>("R");
                          h.step(1, 0.01f);
                          journal().clear();
                          s.onUpdate = [&h](Switcher&) { h.find("R")->setActive(false); };
                          h.step(1, 0.01f);
                      },
                      {"R:fixed", "R:disable"}},
        LifecycleCase{"parent_switch_reaches_children_in_tree_order",
                      [](tw::Harness& h) {
                          tw::SceneObject& p = h.create("P");
                          p.addComponent<Recorder>();
                          h.add<Recorder>("C1", &p);
                          tw::SceneObject& c2 = h.create("C2", &p);
                          c2.addComponent<Recorder>();
                          // C2 is now off by its own switch. Turning P off gives it no second
                          // disable, and turning P on does not enable it.
                          c2.setActive(false);
                          journal().clear();
                          p.setActive(false);
                          p.setActive(true);
                      },
                      {"P:disable", "C1:disable", "P:enable", "C1:enable"}},
        LifecycleCase{"component_switch_does_not_repeat_awake_or_start",
                      [](tw::Harness& h) {
                          auto& r = h.add<Recorder>("A");
                          h.step(1, 0.01f);
                          // The second frame completes a fixed step (0.01 + 0.01 = 0.02) while the
                          // component is disabled. The third has only 0.01 s towards the next one,
                          // so no "A:fixed" appears at all.
                          r.setEnabled(false);
                          h.step(1, 0.01f);
                          r.setEnabled(true);
                          h.step(1, 0.01f);
                      },
                      {"A:awake", "A:enable", "A:start", "A:update", "A:late", "A:disable",
                       "A:enable", "A:update", "A:late"}},
        LifecycleCase{"disabled_before_start_starts_when_enabled",
                      [](tw::Harness& h) {
                          auto& r = h.add<Recorder>("A");
                          // Disabled before its first frame, so start is held back, not lost: it
                          // runs in the first frame that finds the component enabled.
                          r.setEnabled(false);
                          h.step(1, 0.01f);
                          r.setEnabled(true);
                          h.step(1, 0.01f);
                      },
                      {"A:awake", "A:enable", "A:disable", "A:enable", "A:start", "A:fixed",
                       "A:update", "A:late"}},
        LifecycleCase{"destroy_runs_at_end_of_frame_children_included",
                      [](tw::Harness& h) {
                          tw::SceneObject& p = h.create("P");
                          p.addComponent<Recorder>();
                          h.add<Recorder>("C", &p);
                          h.step(1, 0.01f);
                          journal().clear();
                          // Added after P and C, so both have updated when the destroy is asked
                          // for.
                          auto& s = h.add<Switcher>("S");
                          s.onUpdate = [&h](Switcher& self) {
                              // Only marks the tree: late updates still run in this frame. At its
                              // end both disable hooks come before both destroy hooks, parent
                              // first.
                              self.engine().destroy(*h.find("P"));
                              journal().push_back("-- asked");
                          };
                          h.step(1, 0.01f);
                      },
                      {"P:fixed", "C:fixed", "P:update", "C:update", "-- asked", "P:late", "C:late",
                       "P:disable", "C:disable", "P:destroy", "C:destroy"}},
        LifecycleCase{"never_active_object_gets_no_destroy_hook",
                      [](tw::Harness& h) {
                          tw::SceneObject& o = h.create("A");
                          o.setActive(false);
                          o.addComponent<Recorder>();
                          // The component never had awake, so neither disable nor destroy is
                          // called on it.
                          h->destroy(o);
                          h.step(1, 0.01f);
                      },
                      {}},
        LifecycleCase{
            "physics_steps_before_update",
            [](tw::Harness& h) {
                h.add<Recorder>("A");
                // 0.05 s hold two steps and leave 0.01 s over. Start comes before the first of
                // them.
                h.step(1, 0.05f); // two whole fixed steps of 0.02
            },
            {"A:awake", "A:enable", "A:start", "A:fixed", "A:fixed", "A:update", "A:late"}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// A component whose class overrides no per-frame hook is never put in a frame list.
class Quiet : public tw::Component {
    TW_COMPONENT(Quiet)
};

// The masks must match exactly. Recorder also logs awake, enable and others, but only the three
// per-frame hooks show up as bits.
TEST(Hooks, DetectedFromOverrides) {
    EXPECT_EQ(Quiet::staticType().hooks(), 0u);
    EXPECT_EQ(Switcher::staticType().hooks(), unsigned(tw::HookUpdate));
    EXPECT_EQ(Recorder::staticType().hooks(),
              unsigned(tw::HookUpdate | tw::HookFixedUpdate | tw::HookLateUpdate));
}

} // namespace
