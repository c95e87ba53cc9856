/*
 * Checks when coroutine sequences on a component start, resume and end. Blinker starts its own
 * sequence from onEnable, while Sequencer is a bare host on which a test starts one of the free
 * coroutines. Each sequence records its progress in a vector on its component, which the tests
 * compare after stepping a known time or number of frames. startRoutine runs a body up to its
 * first co_await before it returns, so the first entry exists before the next frame.
 */
#include "engine/harness/Harness.h"

#include <gtest/gtest.h>

namespace {

// Starts a blinking sequence whenever it becomes enabled, like a blinking label.
class Blinker : public tw::Component {
    TW_COMPONENT(Blinker)
public:
    std::vector<double> blinks;
    int starts = 0;
    bool autoStart = true;

    // Endless on purpose: it ends only from outside, through a stop, a deactivation or the
    // component's destruction.
    tw::Routine blink() {
        ++starts;
        for (;;) {
            blinks.push_back(time().time());
            co_await tw::waitSeconds(0.5);
        }
    }

protected:
    void onEnable() override {
        if (autoStart) {
            startRoutine(blink());
        }
    }
};

// A blinker whose automatic sequence is stopped again, for tests that start their own.
Blinker& quietBlinker(tw::Harness& h) {
    // Adding the component already runs onEnable, so one blink is recorded and a sequence is
    // waiting. Both have to be undone afterwards, because autoStart can't be changed before that
    // first enable.
    auto& b = h.add<Blinker>("B");
    b.stopAllRoutines();
    b.autoStart = false;
    b.blinks.clear();
    b.starts = 0;
    return b;
}

// Runs one sequence given by the test.
class Sequencer : public tw::Component {
    TW_COMPONENT(Sequencer)
public:
    std::vector<std::string> steps;
};

tw::Routine realTimeWait(Sequencer& s) {
    s.steps.push_back("begin");
    co_await tw::waitRealSeconds(1.0);
    s.steps.push_back("after 1 s real");
}

tw::Routine frames(Sequencer& s) {
    s.steps.push_back("frame " + std::to_string(s.time().frameCount()));
    co_await tw::nextFrame();
    s.steps.push_back("frame " + std::to_string(s.time().frameCount()));
    co_await tw::nextFrame();
    s.steps.push_back("frame " + std::to_string(s.time().frameCount()));
}

tw::Routine until(Sequencer& s, const bool& flag) {
    // Both the parameter and the capture are references, so the caller's flag must outlive the
    // routine.
    co_await tw::waitUntil([&flag] { return flag; });
    s.steps.push_back("flag at " + std::to_string(s.time().frameCount()));
}

tw::Routine stopsItself(Sequencer& s) {
    s.steps.push_back("before");
    // The body is still running here and carries on to the next co_await, where it ends.
    s.stopAllRoutines();
    co_await tw::nextFrame();
    s.steps.push_back("never");
}

TEST(Routines, RunAtOnceUpToTheirFirstWait) {
    tw::Harness h;
    auto& b = h.add<Blinker>("B");
    EXPECT_EQ(b.blinks.size(), 1u);
    // Blinks fall at 0, 0.5 and 1.0 s; the extra 0.01 s makes sure the last one is inside the run.
    h.runFor(1.01);
    ASSERT_EQ(b.blinks.size(), 3u);
    EXPECT_NEAR(b.blinks[1], 0.5, 1e-5);
    EXPECT_NEAR(b.blinks[2], 1.0, 1e-5);
}

TEST(Routines, EndOnDeactivationAndStartAfreshOnReenabling) {
    tw::Harness h;
    auto& b = h.add<Blinker>("B");
    h.runFor(0.6);
    b.object().setActive(false);
    h.runFor(2.0);
    // Blinks at 0 and 0.5 s came before the deactivation, and the 2 s spent inactive add none.
    EXPECT_EQ(b.blinks.size(), 2u);
    b.object().setActive(true);
    EXPECT_EQ(b.starts, 2);
    EXPECT_EQ(b.blinks.size(), 3u);
    h.runFor(0.55);
    EXPECT_EQ(b.blinks.size(), 4u);
}

TEST(Routines, DisablingTheComponentAloneDoesNotEndThem) {
    tw::Harness h;
    auto& b = h.add<Blinker>("B");
    // The running sequence is unaffected by this flag, which is read only in onEnable.
    b.autoStart = false;
    b.setEnabled(false);
    h.runFor(1.01);
    EXPECT_EQ(b.blinks.size(), 3u);
}

TEST(Routines, EndWhenTheComponentIsDestroyed) {
    tw::Harness h;
    auto& b = h.add<Blinker>("B");
    h->destroy(b);
    h.step();
    EXPECT_EQ(h->find("B")->componentCount(), 0u);
    // The reference b is dangling by now, so nothing reads it. A routine that outlived its
    // component would come due in this second.
    h.runFor(1.0);
}

TEST(Routines, RealTimeWaitIgnoresTheTimeScale) {
    tw::Harness h;
    auto& s = h.add<Sequencer>("S");
    // At this scale 1 s of real time is 0.001 s of game time, so a wait on game time would not
    // finish in this test.
    h->time().setTimeScale(0.001f);
    s.startRoutine(realTimeWait(s));
    h.runFor(0.98);
    EXPECT_EQ(s.steps.size(), 1u);
    h.runFor(0.04);
    EXPECT_EQ(s.steps, (std::vector<std::string>{"begin", "after 1 s real"}));
}

TEST(Routines, NextFrameAndWaitUntil) {
    tw::Harness h;
    auto& s = h.add<Sequencer>("S");
    h.step();
    // One frame has passed, so the first entry is 1. Frames 2 and 3 resume the routine, and the
    // last of the three steps finds it finished.
    s.startRoutine(frames(s));
    h.step(3);
    EXPECT_EQ(s.steps, (std::vector<std::string>{"frame 1", "frame 2", "frame 3"}));

    s.steps.clear();
    bool flag = false;
    s.startRoutine(until(s, flag));
    h.step(2);
    flag = true;
    h.step(2);
    // Started in frame 4, flag set after frame 6: it goes on in frame 7.
    EXPECT_EQ(s.steps, (std::vector<std::string>{"flag at 7"}));
}

TEST(Routines, StopByIdAndStopAll) {
    tw::Harness h;
    auto& b = quietBlinker(h);
    const tw::RoutineId first = b.startRoutine(b.blink());
    b.startRoutine(b.blink());
    b.stopRoutine(first);
    h.runFor(0.51);
    EXPECT_EQ(b.blinks.size(), 3u); // one blink each at the start, then one from the survivor
    b.stopAllRoutines();
    h.runFor(1.0);
    EXPECT_EQ(b.blinks.size(), 3u);
}

TEST(Routines, StoppingItselfEndsAtTheNextWait) {
    tw::Harness h;
    auto& s = h.add<Sequencer>("S");
    // The routine stops itself before startRoutine returns, so the returned id is already empty.
    EXPECT_FALSE(s.startRoutine(stopsItself(s)));
    h.step(2);
    EXPECT_EQ(s.steps, (std::vector<std::string>{"before"}));
}

TEST(Routines, RefusedOnAnInactiveObject) {
    tw::Harness h;
    auto& s = h.add<Sequencer>("S");
    s.object().setActive(false);
    // The argument is built before the start is refused, so the empty steps also show that
    // creating a routine doesn't run its body.
    EXPECT_FALSE(s.startRoutine(frames(s)));
    EXPECT_TRUE(s.steps.empty());
    EXPECT_EQ(h.logged("inactive"), 1);
}

} // namespace
