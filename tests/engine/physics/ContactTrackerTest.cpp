/*
 * Feeds ContactTracker one list of observed pairs per step and compares the changes it reports. A
 * pair enters when it is first seen touching, stays for as long as it is observed at all, and
 * exits on the first step without it. Forgetting a collider drops its pairs with no exit.
 */
#include "engine/physics/ContactTracker.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tw {
namespace {

using Obs = ContactTracker::Observation;

struct StepInput {
    std::vector<Obs> observed;
    // Since 0 stands for none, the ids used in the cases start at 1.
    std::uint64_t forgetBefore = 0; // collider dropped before this step, 0 for none
};

struct TrackerCase {
    const char* name;
    std::vector<StepInput> steps;
    std::vector<std::string> expected; // "step:phase a-b"
};

std::string phaseName(ContactTracker::Phase p) {
    switch (p) {
    case ContactTracker::Phase::Enter:
        return "enter";
    case ContactTracker::Phase::Stay:
        return "stay";
    case ContactTracker::Phase::Exit:
        return "exit";
    }
    return "?";
}

class ContactTrackerTest : public ::testing::TestWithParam<TrackerCase> {};

TEST_P(ContactTrackerTest, ProducesPhasesInOrder) {
    ContactTracker tracker;
    std::vector<std::string> got;
    int index = 0;
    for (const StepInput& step : GetParam().steps) {
        if (step.forgetBefore != 0) {
            // Must come before the update: a pair dropped here and observed in the same step then
            // counts as new.
            tracker.forget(step.forgetBefore);
        }
        std::vector<ContactTracker::Change> changes;
        tracker.update(step.observed, changes);
        for (const auto& c : changes) {
            got.push_back(std::to_string(index) + ":" + phaseName(c.phase) + " " +
                          std::to_string(c.a) + "-" + std::to_string(c.b));
        }
        ++index;
    }
    EXPECT_EQ(got, GetParam().expected);
}

const Obs touch12{1, 2, true, true};
// Differs from touch12 in the last flag alone: the pair is close but not touching, which is enough
// to go on staying but not to enter.
const Obs near12{1, 2, true, false};
const Obs touch34{3, 4, true, true};
const Obs touch13{1, 3, false, true};

// In the forgetting case, dropping 2 before step 1 hides the exit, and dropping 1 before step 3
// turns what would be a stay into another enter. Enters follow the order of observation, 3-4
// before 1-2, while exits come sorted by pair.
INSTANTIATE_TEST_SUITE_P(
    Pairs, ContactTrackerTest,
    ::testing::Values(
        TrackerCase{"EnterStayExit",
                    {{{touch12}}, {{near12}}, {{touch12}}, {{}}},
                    {"0:enter 1-2", "1:stay 1-2", "2:stay 1-2", "3:exit 1-2"}},
        TrackerCase{"NearWithoutTouchNeverEnters", {{{near12}}, {{near12}}, {{}}}, {}},
        TrackerCase{"ForgottenPairLeavesSilentlyAndEntersAfresh",
                    {{{touch12}}, {{}, 2}, {{touch12}}, {{touch12}, 1}},
                    {"0:enter 1-2", "2:enter 1-2", "3:enter 1-2"}},
        TrackerCase{"SeenTwiceInOneStepCountsOnce", {{{touch12, touch12}}}, {"0:enter 1-2"}},
        TrackerCase{"ExitsAreOrderedByPair",
                    {{{touch34, touch13, touch12}}, {{}}},
                    {"0:enter 3-4", "0:enter 1-3", "0:enter 1-2", "1:exit 1-2", "1:exit 1-3",
                     "1:exit 3-4"}},
        TrackerCase{"ForgettingOneColliderKeepsOtherPairs",
                    {{{touch12, touch34}}, {{touch34}, 1}, {{}}},
                    {"0:enter 1-2", "0:enter 3-4", "1:stay 3-4", "2:exit 3-4"}}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
} // namespace tw
