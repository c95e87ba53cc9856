#include "engine/host/DesktopHost.h"

#include "engine/harness/Harness.h"
#include "engine/host/Java.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Stands in for the ad bridge: takes the host's messages.
class ReplyCatcher : public tw::Component {
    TW_COMPONENT(ReplyCatcher)
public:
    static void describe(tw::TypeBuilder<ReplyCatcher>& t) {
        // Registering with message() opens these methods to the host's messages under the given
        // names; the methods themselves can stay private.
        t.message("ReceiveRewardFromAndroid", &ReplyCatcher::reward)
            .message("ChangePlatform", &ReplyCatcher::platform);
    }
    std::vector<std::string> replies;
    std::vector<std::string> platforms;

private:
    void reward(const std::string& text) { replies.push_back(text); }
    void platform(const std::string& code) { platforms.push_back(code); }
};

// Has a method of the reply's name that is not open to messages.
class PlainMethod : public tw::Component {
    TW_COMPONENT(PlainMethod)
public:
    static void describe(tw::TypeBuilder<PlainMethod>& t) {
        t.method("ReceiveRewardFromAndroid", &PlainMethod::reward);
    }
    int calls = 0;

private:
    void reward(const std::string&) { ++calls; }
};

// Each line must be a complete JSON document, since parse throws on a broken or empty one and so
// fails the test.
std::vector<nlohmann::json> fileLines(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

tw::DesktopHostSettings replying(tw::HostReward reward, double delaySeconds = 1.0) {
    tw::DesktopHostSettings settings;
    settings.reward = reward;
    settings.rewardDelaySeconds = delaySeconds;
    return settings;
}

class DesktopHostTest : public testing::Test {
protected:
    // Until a test calls this, Java lookups on the engine throw, so it has to come before any use
    // of the activity or a class.
    tw::DesktopHost& installHost(tw::DesktopHostSettings settings = {}) {
        tw::DesktopHost& host = h->part<tw::DesktopHost>();
        host.configure(std::move(settings));
        return host;
    }
    // The object's name matters: the host addresses its messages to "AdEmpty", as the recorded
    // "to" field shows.
    ReplyCatcher& bridge() { return h.add<ReplyCatcher>("AdEmpty"); }

    tw::Harness h;
};

TEST_F(DesktopHostTest, WithoutAHostEveryLookupThrows) {
    EXPECT_THROW(tw::currentActivity(h.engine()), tw::HostError);
    EXPECT_THROW(tw::JavaClass(h.engine(), "android.content.Intent"), tw::HostError);
}

struct FailureCase {
    // Becomes the suffix of the test's name through the generator below, so it must be unique and
    // hold only letters, digits or underscores.
    const char* name;
    std::function<void(tw::Engine&)> run;
    // The call reached a host object or constructor, which records it with its error.
    bool recorded;
};

// googletest finds this by argument lookup; without it a failure would print the struct's raw
// bytes.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

// Uses WithParamInterface because the fixture already derives from testing::Test, which
// TestWithParam would bring in a second time.
class HostFailures : public DesktopHostTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(HostFailures, ThrowHostErrorAndRecordWhatReachedTheHost) {
    tw::DesktopHost& host = installHost();
    EXPECT_THROW(GetParam().run(h.engine()), tw::HostError);
    if (GetParam().recorded) {
        // Exactly one entry even though most cases first fetch the activity or a class: lookups
        // are not recorded, only constructor and method calls are.
        ASSERT_EQ(host.calls().size(), 1u);
        EXPECT_FALSE(host.calls()[0].error.empty());
    } else {
        EXPECT_THAT(host.calls(), IsEmpty());
    }
}

// The first three cases fail while finding a class or a static field, before anything on the host
// is called. The rest get as far as a constructor or a method and fail there on its name or
// arguments, so they leave an entry with an error.
INSTANTIATE_TEST_SUITE_P(
    DesktopHost, HostFailures,
    testing::Values(
        FailureCase{"UnknownClass", [](tw::Engine& e) { tw::JavaClass(e, "android.app.Nothing"); },
                    false},
        FailureCase{"UnknownStaticField",
                    [](tw::Engine& e) {
                        tw::JavaClass(e, "android.content.Intent").getStaticValue("ACTION_VIEW");
                    },
                    false},
        FailureCase{
            "StaticFieldOfAnotherKind",
            [](tw::Engine& e) {
                // The field exists but holds text, so reading it as a number must fail instead of
                // converting.
                tw::JavaClass(e, "android.content.Intent").getStatic<std::int32_t>("ACTION_SEND");
            },
            false},
        FailureCase{"PlayerClassConstructor",
                    [](tw::Engine& e) { tw::JavaClass(e, tw::kHostPlayerClass).newObject(); },
                    true},
        FailureCase{"IntentConstructorWithArguments",
                    [](tw::Engine& e) {
                        tw::JavaClass(e, "android.content.Intent").newObject(std::string("x"));
                    },
                    true},
        FailureCase{"UnknownActivityMethod",
                    [](tw::Engine& e) { tw::currentActivity(e).call("ADShowEverything"); }, true},
        FailureCase{"RewardWithoutItsText",
                    [](tw::Engine& e) { tw::currentActivity(e).call("ADShowReward"); }, true},
        FailureCase{
            "RewardWithANumber",
            [](tw::Engine& e) { tw::currentActivity(e).call("ADShowReward", std::int32_t{1}); },
            true},
        FailureCase{
            "BannerWithAnArgument",
            [](tw::Engine& e) { tw::currentActivity(e).call("ADShowBanner", std::string("x")); },
            true},
        FailureCase{"StartActivityWithText",
                    [](tw::Engine& e) {
                        tw::currentActivity(e).call("startActivity", std::string("intent"));
                    },
                    true}),
    [](const testing::TestParamInfo<FailureCase>& param) { return std::string(param.param.name); });

TEST_F(DesktopHostTest, AnUnknownIntentMethodIsRecordedAfterTheConstructor) {
    tw::DesktopHost& host = installHost();
    tw::JavaObject intent = tw::JavaClass(h.engine(), "android.content.Intent").newObject();
    EXPECT_THROW(intent.call("putExtra", std::string("k"), std::int32_t{3}), tw::HostError);
    ASSERT_EQ(host.calls().size(), 2u);
    EXPECT_EQ(host.calls()[0].method, "<init>");
    EXPECT_TRUE(host.calls()[0].error.empty());
    // The message spells out the signature from the types of the arguments passed: a std::string
    // shows as String and a std::int32_t as int.
    EXPECT_EQ(host.calls()[1].error, "no method putExtra(String, int)");
}

TEST_F(DesktopHostTest, RecordsEveryCallInMemoryAndAsOneJsonLine) {
    tw::DesktopHost& host = installHost();
    // Two steps of 0.25 put the clock at 0.5. Both values are exact in binary, which lets the time
    // be compared below without a tolerance.
    h.step(2, 0.25f);
    tw::currentActivity(h.engine()).call("ADShowBanner");
    tw::currentActivity(h.engine()).call("ADShowReward", std::string("Reward"));
    EXPECT_THROW(tw::currentActivity(h.engine()).call("Nope"), tw::HostError);

    // The failed call counts too, so the record shows what the game tried and not only what
    // worked.
    ASSERT_EQ(host.calls().size(), 3u);
    EXPECT_EQ(host.calls()[1].target, "activity");
    EXPECT_EQ(host.calls()[1].method, "ADShowReward");
    EXPECT_THAT(host.calls()[1].args, ElementsAre("Reward"));
    EXPECT_EQ(host.calls()[1].time, 0.5);

    EXPECT_EQ(host.filePath(), h.dataFolder() / "host.ndjson");
    const std::vector<nlohmann::json> lines = fileLines(host.filePath());
    ASSERT_EQ(lines.size(), 3u);
    // Compares the whole object, so it also proves that a call that succeeds and copies nothing
    // has no "error" or "clipboard" key.
    EXPECT_EQ(lines[0], nlohmann::json::parse(
                            R"({"time":0.5,"on":"activity","call":"ADShowBanner","args":[]})"));
    EXPECT_EQ(lines[1]["args"], nlohmann::json::array({"Reward"}));
    EXPECT_EQ(lines[2]["error"], "no method Nope()");
}

struct RewardCase {
    tw::HostReward reward;
    // The full list of replies expected by the end; empty when the host is set to stay silent.
    std::vector<std::string> replies;
};

void PrintTo(const RewardCase& c, std::ostream* os) {
    *os << (c.reward == tw::HostReward::Ok     ? "ok"
            : c.reward == tw::HostReward::Fail ? "fail"
                                               : "none");
}

class RewardReplies : public DesktopHostTest, public testing::WithParamInterface<RewardCase> {};

TEST_P(RewardReplies, ArriveAfterOneSecondOfRealTimeWhateverTheTimeScale) {
    tw::DesktopHost& host = installHost(replying(GetParam().reward));
    ReplyCatcher& catcher = bridge();
    // A time scale of zero stops scaled game time, so a reply can only arrive if the delay is
    // measured in unscaled time.
    h->time().setTimeScale(0.0f);
    tw::currentActivity(h.engine()).call("ADShowReward", std::string("Reward"));

    // Four steps reach 0.8 seconds, short of the one-second delay. The next two reach 1.2, which
    // steps over the limit instead of landing on it, where rounding could decide the result.
    h.step(4, 0.2f);
    EXPECT_THAT(catcher.replies, IsEmpty());
    h.step(2, 0.2f);
    EXPECT_EQ(catcher.replies, GetParam().replies);
    // Ten more seconds show that a reply is not repeated and that the silent setting never sends
    // one late.
    h.step(50, 0.2f);
    EXPECT_EQ(catcher.replies, GetParam().replies);
    EXPECT_EQ(host.messages().size(), GetParam().replies.size());
}

INSTANTIATE_TEST_SUITE_P(DesktopHost, RewardReplies,
                         testing::Values(RewardCase{tw::HostReward::Ok, {"Reward"}},
                                         RewardCase{tw::HostReward::Fail, {"fail"}},
                                         RewardCase{tw::HostReward::None, {}}));

TEST_F(DesktopHostTest, AnswersEachRequestOnceInOrder) {
    // The delay runs separately for each request: the first is made at 0 and due at 0.5, the
    // second is made at 0.25 and due at 0.75. The second step therefore brings one reply and the
    // third step the other.
    tw::DesktopHost& host = installHost(replying(tw::HostReward::Ok, 0.5));
    ReplyCatcher& catcher = bridge();
    tw::currentActivity(h.engine()).call("ADShowReward", std::string("Reward"));
    h.step(1, 0.25f);
    tw::currentActivity(h.engine()).call("ADShowReward", std::string("Reward"));
    h.step(1, 0.25f);
    EXPECT_EQ(catcher.replies.size(), 1u);
    h.step(1, 0.25f);
    EXPECT_EQ(catcher.replies.size(), 2u);

    const std::vector<nlohmann::json> lines = fileLines(host.filePath());
    // Two calls followed by two messages, in the order they happened, so index 2 is the first
    // reply.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2], nlohmann::json::parse(R"({"time":0.5,"message":"ReceiveRewardFromAndroid",)"
                                              R"("to":"AdEmpty","arg":"Reward","received":1})"));
}

TEST_F(DesktopHostTest, MessagesReachOnlyRegisteredReceivers) {
    // Even with no delay the reply waits for a frame, hence the step after the call.
    tw::DesktopHost& host = installHost(replying(tw::HostReward::Ok, 0.0));
    PlainMethod& plain = h.add<PlainMethod>("AdEmpty");
    tw::currentActivity(h.engine()).call("ADShowReward", std::string("Reward"));
    h.step();
    EXPECT_EQ(plain.calls, 0);
    ASSERT_EQ(host.messages().size(), 1u);
    // The message is still recorded when nobody takes it; the count of receivers tells the two
    // outcomes apart.
    EXPECT_EQ(host.messages()[0].received, 0);
}

TEST_F(DesktopHostTest, SendsThePlatformOnceOnTheFirstFrame) {
    tw::DesktopHostSettings settings;
    settings.platformCode = "3";
    installHost(settings);
    ReplyCatcher& catcher = bridge();
    // Configuring the host sends nothing by itself, so a receiver added afterwards still gets the
    // code on the first frame. The ten steps that follow show it is not sent again.
    EXPECT_THAT(catcher.platforms, IsEmpty());
    h.step(10);
    EXPECT_THAT(catcher.platforms, ElementsAre("3"));
}

TEST_F(DesktopHostTest, SendsNoPlatformWhenNoneIsSet) {
    // Default settings carry no platform to announce, so not even an unreceived message may appear
    // in the record.
    tw::DesktopHost& host = installHost();
    ReplyCatcher& catcher = bridge();
    h.step(10);
    EXPECT_THAT(catcher.platforms, IsEmpty());
    EXPECT_THAT(host.messages(), IsEmpty());
}

TEST(DesktopHostNames, PlatformsAndRewardSettings) {
    EXPECT_EQ(tw::platformCodeFromName("mi"), "1");
    EXPECT_EQ(tw::platformCodeFromName("vivo"), "2");
    EXPECT_EQ(tw::platformCodeFromName("oppo"), "3");
    // Matching is case-sensitive, and a name that is not known, the empty one included, gives
    // nullopt and not a default.
    EXPECT_EQ(tw::platformCodeFromName("MI"), std::nullopt);
    EXPECT_EQ(tw::hostRewardFromName("ok"), tw::HostReward::Ok);
    EXPECT_EQ(tw::hostRewardFromName("fail"), tw::HostReward::Fail);
    EXPECT_EQ(tw::hostRewardFromName("none"), tw::HostReward::None);
    EXPECT_EQ(tw::hostRewardFromName(""), std::nullopt);
}

TEST_F(DesktopHostTest, TheQuitRequestQuitsTheGame) {
    installHost();
    EXPECT_FALSE(h->quitRequested());
    tw::currentActivity(h.engine()).call("ADShowQuit");
    EXPECT_TRUE(h->quitRequested());
}

TEST_F(DesktopHostTest, OtherRequestsAreOnlyRecorded) {
    // A successful reward with no delay is the setting most likely to expose a stray reply: if one
    // of these requests were taken for a reward, its message would arrive within the three steps.
    tw::DesktopHost& host = installHost(replying(tw::HostReward::Ok, 0.0));
    ReplyCatcher& catcher = bridge();
    for (const char* method :
         {"ADShowKaiPing", "ADShowBanner", "ADShowNative", "ADShowNative_IntervalTime",
          "ADShowNative_IntervalNumber", "ADShowChaPing", "MoreExciting", "ADShowMobileType",
          "YinSiZhengCe", "DisableShowBanner", "EnableShowBanner", "DestroyNativeAd"}) {
        EXPECT_NO_THROW(tw::currentActivity(h.engine()).call(method)) << method;
    }
    h.step(3);
    // One entry for each name in the list above; adding a name there means changing this count.
    EXPECT_EQ(host.calls().size(), 12u);
    EXPECT_THAT(host.messages(), IsEmpty());
    EXPECT_THAT(catcher.replies, IsEmpty());
    EXPECT_FALSE(h->quitRequested());
}

// Builds the share intent the main menu sends; `action` and `type` may differ from a share.
tw::JavaObject intent(tw::Engine& engine, const std::string& action, const std::string& type) {
    // Leaves five entries in the host's record: the constructor, setAction, setType and two
    // putExtra calls. Reading the static names adds none.
    tw::JavaClass intentClass(engine, "android.content.Intent");
    tw::JavaObject made = intentClass.newObject();
    made.call("setAction", action);
    made.call("setType", type);
    made.call("putExtra", intentClass.getStatic<std::string>("EXTRA_SUBJECT"),
              std::string("Brindle Games Studio"));
    made.call("putExtra", intentClass.getStatic<std::string>("EXTRA_TEXT"),
              std::string("Free Download Tarnwheel"));
    return made;
}

TEST_F(DesktopHostTest, ASharedTextGoesToTheClipboardAndTheRecord) {
    tw::DesktopHost& host = installHost();
    const std::string send =
        tw::JavaClass(h.engine(), "android.content.Intent").getStatic<std::string>("ACTION_SEND");
    tw::currentActivity(h.engine()).call("startActivity", intent(h.engine(), send, "text/plain"));

    // Five calls from building the intent plus startActivity itself.
    ASSERT_EQ(host.calls().size(), 6u);
    const tw::HostCall& start = host.calls().back();
    EXPECT_EQ(start.method, "startActivity");
    // An object argument is recorded as its class name and a number, since it has no text of its
    // own to write down.
    EXPECT_THAT(start.args, ElementsAre("android.content.Intent#1"));
    // The clipboard takes the EXTRA_TEXT value; the subject is left out.
    EXPECT_EQ(start.clipboard, "Free Download Tarnwheel");
    EXPECT_EQ(fileLines(host.filePath()).back()["clipboard"], "Free Download Tarnwheel");
    EXPECT_EQ(h.logged("Free Download Tarnwheel"), 1);
}

TEST_F(DesktopHostTest, AnotherIntentIsOnlyRecorded) {
    tw::DesktopHost& host = installHost();
    // The same extras with a different action: it is the action that decides whether the text is
    // copied.
    tw::currentActivity(h.engine())
        .call("startActivity", intent(h.engine(), "android.intent.action.VIEW", "text/plain"));
    EXPECT_EQ(host.calls().back().method, "startActivity");
    EXPECT_TRUE(host.calls().back().clipboard.empty());
}

} // namespace
