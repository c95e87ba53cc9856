/*
 * Schedules methods by name with invoke() and advances a harness to see when they run. The delays
 * count game time, so the time scale stretches them, and a call runs from a frame, not from inside
 * invoke(). Further tests cover what happens to pending calls when the object is deactivated or
 * destroyed, and when calls are cancelled or cannot be accepted.
 */
#include "TestComponents.h"
#include "engine/harness/Harness.h"

#include <gtest/gtest.h>

using twtest::Holder;

namespace {

class DelayedCalls : public testing::Test {
protected:
    tw::Harness h;
    // Must come after h: members are built in declaration order, and this one is created in the
    // harness.
    Holder& holder = h.add<Holder>("H");
};

// "a 2 s call at 0.5 runs after 4 s of real time"
struct ScaleCase {
    float timeScale;
    double realSeconds;
};

class DelayedCallScale : public testing::TestWithParam<ScaleCase> {};

// Looks just before and just after the due moment. At scale 0.5, 3.96 s of real time make 1.98 s
// of game time, so the 2 s call is still pending; 0.06 s more make 2.01 s, and it has run.
TEST_P(DelayedCallScale, RunsAfterGameTime) {
    tw::Harness h;
    auto& holder = h.add<Holder>("H");
    h->time().setTimeScale(GetParam().timeScale);
    holder.invoke("Bump", 2.0f);
    h.runFor(GetParam().realSeconds - 0.04);
    EXPECT_EQ(holder.count, 0) << "ran early";
    EXPECT_TRUE(holder.isInvoking("Bump"));
    h.runFor(0.06);
    EXPECT_EQ(holder.count, 1);
    EXPECT_FALSE(holder.isInvoking("Bump"));
}

INSTANTIATE_TEST_SUITE_P(Scales, DelayedCallScale,
                         testing::Values(ScaleCase{1.0f, 2.0}, ScaleCase{0.5f, 4.0},
                                         ScaleCase{0.001f, 2000.0}));

TEST_F(DelayedCalls, ZeroDelayRunsOnALaterFrameNeverInside) {
    holder.invoke("Bump", 0.0f);
    EXPECT_EQ(holder.count, 0);
    h.step();
    EXPECT_EQ(holder.count, 1);
}

TEST_F(DelayedCalls, MadeDuringAFrameWaitsForTheNext) {
    // A delayed call that schedules itself again with no delay runs once per frame, not in a loop.
    class Again : public tw::Component {
        TW_COMPONENT(Again)
    public:
        static void describe(tw::TypeBuilder<Again>& t) { t.method("Tick", &Again::Tick); }
        int ticks = 0;
        void Tick() {
            ++ticks;
            invoke("Tick", 0.0f);
        }
    };
    auto& again = h.add<Again>("A");
    again.invoke("Tick", 0.0f);
    // Three frames give three ticks, although each tick queues the next with no delay.
    h.step(3);
    EXPECT_EQ(again.ticks, 3);
}

TEST_F(DelayedCalls, RunsOnADeactivatedObject) {
    holder.invoke("Bump", 1.0f);
    holder.object().setActive(false);
    h.runFor(1.1);
    EXPECT_EQ(holder.count, 1);
}

// The holder is gone by the end of the run, so the outcome is read from the harness and not
// through the reference.
TEST_F(DelayedCalls, DoesNotRunOnceDestroyed) {
    holder.invoke("Bump", 1.0f);
    h->destroy(holder.object());
    h.runFor(1.1);
    EXPECT_EQ(h.find("H"), nullptr);
    EXPECT_EQ(h.logged("Bump"), 0);
}

// The later call is queued first, so running in order of queueing would fail here. At 0.4 s only
// the 0.3 s call has run; at 0.6 s both have.
TEST_F(DelayedCalls, RunInDueOrder) {
    auto& other = h.add<Holder>("Other");
    other.invoke("Bump", 0.5f);
    holder.invoke("Bump", 0.3f);
    h.runFor(0.4);
    EXPECT_EQ(holder.count, 1);
    EXPECT_EQ(other.count, 0);
    h.runFor(0.2);
    EXPECT_EQ(other.count, 1);
}

// One cancel by name drops both pending Bump calls. The refused Scale was never queued, so
// isInvoking() without a name finds nothing. The final run goes past the latest due time of 2 s.
TEST_F(DelayedCalls, CancelByNameAndAll) {
    holder.invoke("Bump", 1.0f);
    holder.invoke("Bump", 2.0f);
    holder.invoke("Scale", 1.0f); // takes an argument: refused
    EXPECT_EQ(h.logged("Scale"), 1);
    holder.cancelInvoke("Bump");
    EXPECT_FALSE(holder.isInvoking());
    holder.invoke("Bump", 1.0f);
    holder.cancelInvoke();
    h.runFor(2.5);
    EXPECT_EQ(holder.count, 0);
}

// Both calls fall due at the same moment, and Stop was queued first. Its cancel must still reach
// Bump, so a frame may not settle beforehand which due calls it will run.
TEST_F(DelayedCalls, CancelFromAnEarlierCallOfTheSameFrame) {
    class Canceller : public tw::Component {
        TW_COMPONENT(Canceller)
    public:
        static void describe(tw::TypeBuilder<Canceller>& t) { t.method("Stop", &Canceller::Stop); }
        Holder* victim = nullptr;
        void Stop() { victim->cancelInvoke("Bump"); }
    };
    auto& canceller = h.add<Canceller>("C");
    canceller.victim = &holder;
    canceller.invoke("Stop", 0.5f);
    holder.invoke("Bump", 0.5f);
    h.runFor(1.0);
    EXPECT_EQ(holder.count, 0);
}

TEST_F(DelayedCalls, UnknownNameIsLoggedAndIgnored) {
    holder.invoke("NoSuchMethod", 0.1f);
    // Checked before any frame runs: the name is looked up when invoke() is called, not when the
    // delay ends.
    EXPECT_EQ(h.logged("NoSuchMethod"), 1);
    EXPECT_FALSE(holder.isInvoking());
    h.runFor(0.5);
}

} // namespace
