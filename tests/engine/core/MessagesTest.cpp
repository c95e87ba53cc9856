/*
 * Calls component methods by name, through messages sent to a named object and directly with
 * callMethod. A message reaches only methods registered as receivers, and sendMessage returns how
 * many components took it. A direct call also checks the argument's type, and a refusal is logged
 * and leaves the method uncalled or returns false.
 */
#include "TestComponents.h"
#include "engine/harness/Harness.h"

#include <gtest/gtest.h>

using twtest::Holder;

namespace {

class Messages : public testing::Test {
protected:
    tw::Harness h;
    Holder& holder = h.add<Holder>("AdEmpty");
};

// The three failures log different texts: a method that exists but takes no messages, a name that
// no component knows, and an object that is not there. Each returns 0.
TEST_F(Messages, ReachRegisteredReceiversOnly) {
    EXPECT_EQ(h.sendMessage("AdEmpty", "Reply", "Reward"), 1);
    EXPECT_EQ(holder.replies, (std::vector<std::string>{"Reward"}));
    // Bump is callable by name, but not by message.
    EXPECT_EQ(h.sendMessage("AdEmpty", "Bump", ""), 0);
    EXPECT_EQ(holder.count, 0);
    EXPECT_EQ(h.logged("not a message receiver"), 1);
    EXPECT_EQ(h.sendMessage("AdEmpty", "Nothing", ""), 0);
    EXPECT_EQ(h.logged("no component receives it"), 1);
    EXPECT_EQ(h.sendMessage("Nobody", "Reply", ""), 0);
    EXPECT_EQ(h.logged("no such active object"), 1);
}

// Two components of the same class on one object each get the message, so the count is 2.
TEST_F(Messages, EveryReceiverOfTheObjectGetsIt) {
    auto& second = holder.object().addComponent<Holder>();
    EXPECT_EQ(h.sendMessage("AdEmpty", "Reply", "x"), 2);
    EXPECT_EQ(second.replies.size(), 1u);
}

struct CallCase {
    const char* method;
    // An empty value means the call passes no argument.
    tw::Argument argument;
    bool accepted;
};

class CallByName : public testing::TestWithParam<CallCase> {};

TEST_P(CallByName, ChecksTheArgument) {
    tw::Harness h;
    auto& holder = h.add<Holder>("H");
    EXPECT_EQ(holder.callMethod(GetParam().method, GetParam().argument), GetParam().accepted);
    // The same flag serves twice: an accepted call must leave the log empty, a refused one must
    // write to it.
    EXPECT_EQ(h.log().empty(), GetParam().accepted);
}

// An int is accepted where a float is expected, but text is not parsed: "3" is refused for Add. A
// missing argument and a surplus one are refused as well.
INSTANTIATE_TEST_SUITE_P(Table, CallByName,
                         testing::Values(CallCase{"Bump", {}, true}, CallCase{"Add", 3, true},
                                         CallCase{"Scale", 2.0f, true},
                                         CallCase{"Scale", 2, true}, // ints widen
                                         CallCase{"Rename", "x", true},
                                         CallCase{"Toggle", true, true}, CallCase{"Add", {}, false},
                                         CallCase{"Bump", 1, false}, CallCase{"Add", "3", false},
                                         CallCase{"Missing", {}, false}));

// Kept out of the table because its argument is a handle to an object, which needs a live harness.
TEST(CallByName, ObjectArgument) {
    tw::Harness h;
    auto& holder = h.add<Holder>("H");
    tw::SceneObject& other = h.create("Other");
    EXPECT_TRUE(holder.callMethod("Point", tw::Handle<tw::SceneObject>(other)));
    EXPECT_EQ(holder.target.get(), &other);
}

} // namespace
