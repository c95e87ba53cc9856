#include "Recorder.h"
#include "engine/harness/Harness.h"

#include <gtest/gtest.h>

using twtest::journal;
using twtest::Recorder;

namespace {

class Lifecycle : public testing::Test {
protected:
    void SetUp() override { journal().clear(); }
    tw::Harness h;
};

TEST_F(Lifecycle, SmokeOrder) {
    h.add<Recorder>("A");
    h.step();
    EXPECT_EQ(journal(), (std::vector<std::string>{"A:awake", "A:enable", "A:start", "A:fixed",
                                                   "A:update", "A:late"}));
}

} // namespace
