/*
 * Drives the advertising bridge in a test engine and compares what it logs and what it asks of the
 * host. Requests go in as direct calls, while the platform code and the video reply arrive as text
 * messages addressed to the bridge's object by name. The larger suites are tables of cases, so a
 * new request, reply or platform rule is usually one new row. The current bridge, the platform and
 * the log switch are static members, so their values do not belong to one bridge object and can
 * outlast it.
 */
#include "services/AdEmpty.h"

#include "ServicesTest.h"
#include "services/AdvertisingSystem.h"
#include "services/ServicesTypes.h"

#include <functional>
#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using tw::AdEmpty;
using Platform = tw::AdEmpty::platformName;
using Strings = std::vector<std::string>;

class AdEmptyTest : public twtest::ServicesTest {
protected:
    // The object name matters: the message tests look the receiver up as "AdEmpty", so another
    // name here would leave their messages without this bridge.
    AdEmpty& makeBridge() { return h.add<AdEmpty>("AdEmpty"); }
};

// The static instance decides which bridge survives. The first one finds it unset and takes it; a
// later one finds it taken and queues its own object for destruction without touching the
// instance.
TEST_F(AdEmptyTest, TheFirstBridgeStaysAndLaterOnesRemoveThemselves) {
    AdEmpty& first = makeBridge();
    AdEmpty& second = h.add<AdEmpty>("AdEmpty (2)");
    // Lines one and two come from the first bridge, which wakes and assigns itself. Lines three
    // and four come from the second, which wakes and then destroys itself.
    EXPECT_THAT(logTexts(),
                ElementsAre("awake()...", "赋值自身instance", "awake()...", "销毁自身"));
    EXPECT_EQ(AdEmpty::Instance.get(), &first);
    EXPECT_TRUE(first.object().survivesLoads());
    // Destruction is only queued at this point, so the reference to the second bridge still works.
    // After the step below it must not be used, which is why the removal is then checked by name.
    EXPECT_TRUE(second.object().destroyQueued());
    h.step();
    EXPECT_EQ(h.find("AdEmpty (2)"), nullptr);
    EXPECT_EQ(AdEmpty::Instance.get(), &first);
}

// The scene named Level carries its own bridge, so loading it creates a second one beside the
// bridge that survived the load.
TEST_F(AdEmptyTest, ACopyInALaterSceneRemovesItself) {
    // Scene text names components by type, so the service types have to be registered before a
    // scene that uses "AdEmpty" is loaded.
    tw::registerServicesTypes();
    h.writeScene("UIScene", R"({"objects": []})");
    h.writeScene("Level",
                 R"({"objects": [{"name": "AdEmpty", "components": [{"type": "AdEmpty"}]}]})");
    ASSERT_TRUE(h.loadScene("UIScene"));
    // Created after the first scene is in place, so the bridge has to live through the change to
    // the next scene to still be the instance at the end.
    AdEmpty& first = makeBridge();
    h->scenes().load("Level");
    // Two frames leave room for both the scene change and the copy's queued removal before
    // anything is counted.
    h.step(2);
    EXPECT_EQ(AdEmpty::Instance.get(), &first);
    EXPECT_EQ(h->findObjectsOfType<AdEmpty>().size(), 1u);
    // One removal line shows that the copy did wake and then gave way. Without this check, a scene
    // that failed to create its bridge would pass too.
    EXPECT_EQ(h.logged("销毁自身"), 1);
}

class LogSwitch : public AdEmptyTest, public testing::WithParamInterface<bool> {};

// The switch is thrown in the bridge's first frame, not when it wakes. Logging is therefore still
// on before the step, and afterwards it equals the parameter. The tag rises in the same frame
// whatever the parameter is.
TEST_P(LogSwitch, GoesOffForTheWholeProcessBeforeTheFirstFrameUnlessKeptOn) {
    AdEmpty::keepLogOn = GetParam();
    AdEmpty& bridge = makeBridge();
    EXPECT_TRUE(tw::Log::enabled());
    EXPECT_FALSE(bridge.AdTag);
    h.step();
    EXPECT_EQ(tw::Log::enabled(), GetParam());
    EXPECT_TRUE(bridge.AdTag);
    // Drops the lines written while waking, so the count below belongs to the banner request
    // alone.
    h.clearLog();
    bridge.ADShowBanner();
    EXPECT_EQ(h.logged("ADShowBanner"), GetParam() ? 1 : 0);
    // The request itself still reaches the host.
    EXPECT_THAT(hostMethods(), ElementsAre("ADShowBanner"));
}

INSTANTIATE_TEST_SUITE_P(AdEmpty, LogSwitch, testing::Bool());

// The code is kept as text because that is how it arrives in the message, and the odd spellings in
// the table could not be written as numbers.
struct PlatformCase {
    const char* index;
    Platform platform;
};

class ChangePlatform : public AdEmptyTest, public testing::WithParamInterface<PlatformCase> {};

TEST_P(ChangePlatform, SelectsThePlatformFromTheHostsCode) {
    makeBridge();
    // Pins the starting platform. The row that selects VIVO ends where it began, so it is the
    // other rows that prove a change happens.
    EXPECT_EQ(AdEmpty::CurrentPlateform(), Platform::VIVO);
    EXPECT_EQ(h.sendMessage("AdEmpty", "ChangePlatform", GetParam().index), 1);
    EXPECT_EQ(AdEmpty::CurrentPlateform(), GetParam().platform);
}

// The code is compared as text: exactly "1" gives MI, exactly "2" gives VIVO, and the other inputs
// tried here end at OPPO. "01" and " 1" show this, since reading them as numbers would give 1 and
// select MI.
INSTANTIATE_TEST_SUITE_P(
    AdEmpty, ChangePlatform,
    testing::Values(PlatformCase{"1", Platform::MI}, PlatformCase{"2", Platform::VIVO},
                    PlatformCase{"3", Platform::OPPO}, PlatformCase{"0", Platform::OPPO},
                    PlatformCase{"", Platform::OPPO}, PlatformCase{"01", Platform::OPPO},
                    PlatformCase{" 1", Platform::OPPO}));

// One request made on one platform, with the complete lists of host calls and log lines it may
// cause. An empty list means that nothing may happen, not that the result is ignored.
struct PlatformRuleCase {
    const char* name;
    Platform platform;
    std::function<void(AdEmpty&)> request;
    Strings hostMethods;
    Strings log;
};

// GoogleTest finds this overload through the argument's type and prints the case by name. Without
// it, a failure would show the struct as raw bytes.
void PrintTo(const PlatformRuleCase& c, std::ostream* os) {
    *os << c.name;
}

class PlatformRules : public AdEmptyTest, public testing::WithParamInterface<PlatformRuleCase> {};

TEST_P(PlatformRules, AdaptRequestsToThePlatform) {
    AdEmpty& bridge = makeBridge();
    // Set after the bridge exists and directly on the static member, so no platform message or its
    // log line gets mixed into the case.
    AdEmpty::platform = GetParam().platform;
    h.clearLog();
    GetParam().request(bridge);
    EXPECT_THAT(hostMethods(), ElementsAreArray(GetParam().hostMethods));
    EXPECT_THAT(logTexts(), ElementsAreArray(GetParam().log));
}

// The argument decides whether the platform rule applies: with false a native advertisement is
// shown on MI only, with true it is requested on the other platforms too.
const auto nativeIfAllowed = [](AdEmpty& b) { b.ADShowNative(false); };
const auto nativeAnyway = [](AdEmpty& b) { b.ADShowNative(true); };
const auto interstitial = [](AdEmpty& b) { b.ADShowChaPing(); };
const char* const kNoNative = "非小米平台，原生已禁用";

// Two rules are covered. Native requests are dropped with a notice on VIVO and OPPO unless forced.
// An interstitial on OPPO becomes a native request: the host sees only ADShowNative, and the log
// has the native line first and the conversion notice second, so the conversion is logged after
// the native call.
INSTANTIATE_TEST_SUITE_P(
    AdEmpty, PlatformRules,
    testing::Values(
        PlatformRuleCase{"VivoNative", Platform::VIVO, nativeIfAllowed, {}, {kNoNative}},
        PlatformRuleCase{
            "MiNative", Platform::MI, nativeIfAllowed, {"ADShowNative"}, {"ADShowNative"}},
        PlatformRuleCase{"OppoNative", Platform::OPPO, nativeIfAllowed, {}, {kNoNative}},
        PlatformRuleCase{
            "VivoNativeApplied", Platform::VIVO, nativeAnyway, {"ADShowNative"}, {"ADShowNative"}},
        PlatformRuleCase{
            "OppoNativeApplied", Platform::OPPO, nativeAnyway, {"ADShowNative"}, {"ADShowNative"}},
        PlatformRuleCase{
            "VivoInterstitial", Platform::VIVO, interstitial, {"ADShowChaPing"}, {"ADShowChaPing"}},
        PlatformRuleCase{
            "MiInterstitial", Platform::MI, interstitial, {"ADShowChaPing"}, {"ADShowChaPing"}},
        PlatformRuleCase{"OppoInterstitial",
                         Platform::OPPO,
                         interstitial,
                         {"ADShowNative"},
                         {"ADShowNative", "OPPO平台插屏自动转化为原生"}},
        // The static twins know no platform rule.
        PlatformRuleCase{"VivoStaticNative",
                         Platform::VIVO,
                         [](AdEmpty& b) { AdEmpty::ADShowNative_Static(b.engine()); },
                         {"ADShowNative"},
                         {"ADShowNative"}},
        PlatformRuleCase{"OppoStaticInterstitial",
                         Platform::OPPO,
                         [](AdEmpty& b) { AdEmpty::ADShowChaPing_Static(b.engine()); },
                         {"ADShowChaPing"},
                         {"ADShowChaPing"}}),
    [](const testing::TestParamInfo<PlatformRuleCase>& param) {
        // The text becomes part of the test's name, so each row needs a unique name made of
        // letters, digits or underscores.
        return std::string(param.param.name);
    });

// The log line and the host method are separate fields because they can differ: the MoreGames row
// logs "ADShowMoreExciting" but calls "MoreExciting", and CloseNative logs "CloseNativeAd" but
// calls "DestroyNativeAd".
struct RequestCase {
    const char* name;
    std::function<void(AdEmpty&)> request;
    const char* log; // empty: no line
    const char* hostMethod;
    Strings args;
};

void PrintTo(const RequestCase& c, std::ostream* os) {
    *os << c.name;
}

class Requests : public AdEmptyTest, public testing::WithParamInterface<RequestCase> {};

// Each request must cause exactly one host call, on the target "activity", with the expected
// arguments and no error.
TEST_P(Requests, LogTheirLineAndReachTheHostUnderItsName) {
    AdEmpty& bridge = makeBridge();
    h.clearLog();
    GetParam().request(bridge);
    // Reads the first character, so a row without a log line needs an empty string here and not a
    // null pointer.
    if (*GetParam().log == '\0') {
        EXPECT_THAT(logTexts(), IsEmpty());
    } else {
        EXPECT_THAT(logTexts(), ElementsAre(GetParam().log));
    }
    // Has to be an assertion that stops the test, because the lines below index the first call.
    ASSERT_EQ(host.calls().size(), 1u);
    EXPECT_EQ(host.calls()[0].target, "activity");
    EXPECT_EQ(host.calls()[0].method, GetParam().hostMethod);
    EXPECT_EQ(host.calls()[0].args, GetParam().args);
    EXPECT_TRUE(host.calls()[0].error.empty());
}

// Taking the member as a template argument makes each use an ordinary function with the signature
// the table stores, so rows without arguments need no lambda.
template <void (AdEmpty::*Member)()> void member(AdEmpty& b) {
    (b.*Member)();
}
// Does the same for the static requests, which take the engine and not a bridge. The bridge is
// used only to reach its engine.
template <void (*Static)(tw::Engine&)> void onEngine(AdEmpty& b) {
    Static(b.engine());
}

// The rows starting with Static expect the same log line and host method as their member
// counterparts, so a change to one form has to be made in the other as well.
INSTANTIATE_TEST_SUITE_P(
    AdEmpty, Requests,
    testing::Values(
        RequestCase{
            "KaiPing", member<&AdEmpty::ADShowKaiPing>, "ADShowKaiPing", "ADShowKaiPing", {}},
        RequestCase{"Banner", member<&AdEmpty::ADShowBanner>, "ADShowBanner", "ADShowBanner", {}},
        RequestCase{"IntervalTime",
                    member<&AdEmpty::ADShowNative_IntervalTime>,
                    "ADShowNative_IntervalTime",
                    "ADShowNative_IntervalTime",
                    {}},
        RequestCase{"IntervalNumber",
                    member<&AdEmpty::ADShowNative_IntervalNumber>,
                    "ADShowNative_IntervalNumber",
                    "ADShowNative_IntervalNumber",
                    {}},
        RequestCase{"MobileType",
                    member<&AdEmpty::ADShowMobileType>,
                    "ADShowMobileType",
                    "ADShowMobileType",
                    {}},
        RequestCase{
            "PrivacyPolicy", member<&AdEmpty::YinSiZhengCe>, "YinSiZhengCe", "YinSiZhengCe", {}},
        RequestCase{"Quit", member<&AdEmpty::ADShowQuit>, "", "ADShowQuit", {}},
        RequestCase{"MoreGames",
                    member<&AdEmpty::ADShowMoreExciting>,
                    "ADShowMoreExciting",
                    "MoreExciting",
                    {}},
        RequestCase{"Reward",
                    [](AdEmpty& b) { b.ADShowReward("Reward"); },
                    "ADShowReward:Reward",
                    "ADShowReward",
                    {"Reward"}},
        RequestCase{"DisableBanner",
                    member<&AdEmpty::Btn_DisableShowBanner>,
                    "DisableShowBanner",
                    "DisableShowBanner",
                    {}},
        RequestCase{"EnableBanner",
                    member<&AdEmpty::Btn_EnableShowBanner>,
                    "EnableShowBanner",
                    "EnableShowBanner",
                    {}},
        RequestCase{"CloseNative",
                    member<&AdEmpty::Btn_CloseNativeAd>,
                    "CloseNativeAd",
                    "DestroyNativeAd",
                    {}},
        RequestCase{"StaticKaiPing",
                    onEngine<&AdEmpty::ADShowKaiPing_Static>,
                    "ADShowKaiPing",
                    "ADShowKaiPing",
                    {}},
        RequestCase{"StaticBanner",
                    onEngine<&AdEmpty::ADShowBanner_Static>,
                    "ADShowBanner",
                    "ADShowBanner",
                    {}},
        RequestCase{"StaticIntervalTime",
                    onEngine<&AdEmpty::ADShowNative_IntervalTime_Static>,
                    "ADShowNative_IntervalTime",
                    "ADShowNative_IntervalTime",
                    {}},
        RequestCase{"StaticIntervalNumber",
                    onEngine<&AdEmpty::ADShowNative_IntervalNumber_Static>,
                    "ADShowNative_IntervalNumber",
                    "ADShowNative_IntervalNumber",
                    {}},
        RequestCase{"StaticQuit", onEngine<&AdEmpty::ADShowQuit_Static>, "", "ADShowQuit", {}},
        RequestCase{"StaticMoreGames",
                    onEngine<&AdEmpty::ADShowMoreExciting_Static>,
                    "ADShowMoreExciting",
                    "MoreExciting",
                    {}},
        RequestCase{"StaticMobileType",
                    onEngine<&AdEmpty::ADShowMobileType_Static>,
                    "ADShowMobileType",
                    "ADShowMobileType",
                    {}},
        RequestCase{"StaticPrivacyPolicy",
                    onEngine<&AdEmpty::YinSiZhengCe_Static>,
                    "YinSiZhengCe",
                    "YinSiZhengCe",
                    {}}),
    [](const testing::TestParamInfo<RequestCase>& param) { return std::string(param.param.name); });

// The first frame raises the tag as well, so no step may run between lowering it and the check.
// Otherwise the test would pass without the video request doing anything.
TEST_F(AdEmptyTest, ARewardedVideoRequestRaisesTheTag) {
    AdEmpty& bridge = makeBridge();
    bridge.AdTag = false;
    bridge.ADShowReward("Reward");
    EXPECT_TRUE(bridge.AdTag);
}

// Uses a harness with no host attached. A request must still write its line and then end without
// an error, and a quit request must not fall back to stopping the engine.
TEST(AdEmptyWithoutHost, RequestsAreDroppedSilentlyAfterTheirLogLine) {
    // Rules out the log switch as a reason for missing lines.
    AdEmpty::keepLogOn = true;
    tw::Harness h;
    AdEmpty& bridge = h.add<AdEmpty>("AdEmpty");
    h.clearLog();
    bridge.ADShowMoreExciting();
    // Goes through the static entry point, which gets only the engine, and expects the same line
    // format as the bridge's own method.
    tw::AdvertisingSystem::ADShowReward(h.engine(), "Reward");
    bridge.ADShowQuit();
    // Three requests leave two lines because the quit request writes none.
    ASSERT_EQ(h.log().size(), 2u);
    EXPECT_EQ(h.log()[0].text, "ADShowMoreExciting");
    EXPECT_EQ(h.log()[1].text, "ADShowReward:Reward");
    EXPECT_FALSE(h->quitRequested());
}

// The replies are delivered in order to one bridge, and the count is the total after the last of
// them, so a row can describe a sequence.
struct ReplyCase {
    const char* name;
    Strings replies;
    int paid;
};

void PrintTo(const ReplyCase& c, std::ostream* os) {
    *os << c.name;
}

class RewardReplies : public AdEmptyTest, public testing::WithParamInterface<ReplyCase> {};

// A reply does two separate things: it sets the time scale back to 1 whatever its text is, and it
// pays only when the text is exactly "Reward".
TEST_P(RewardReplies, PayThePendingRewardOnlyForTheExactSuccessTextAndAlwaysRestoreTime) {
    AdEmpty& bridge = makeBridge();
    int paid = 0;
    bridge.onReward = [&paid] { ++paid; };
    // Flipped before it is read, so the first reply arrives with time at 0, the second at 0.001,
    // and so on in turn.
    bool paused = false;
    for (const std::string& reply : GetParam().replies) {
        // Held at 0 by a dialog or at 0.001 by the pause menu.
        h->time().setTimeScale((paused = !paused) ? 0.0f : 0.001f);
        EXPECT_EQ(h.sendMessage("AdEmpty", "ReceiveRewardFromAndroid", reply), 1);
        EXPECT_EQ(h->time().timeScale(), 1.0f) << reply;
    }
    EXPECT_EQ(paid, GetParam().paid);
    // Paying also empties the pending callback, while a failed reply leaves it in place. With
    // "fail" then "Reward", the first pays nothing and keeps it, and the second pays once and
    // clears it. With "Reward" twice, the second finds nothing left, so the total stays 1.
    EXPECT_EQ(static_cast<bool>(bridge.onReward), paid == 0);
}

// The near misses guard the exact comparison. A search for the word inside the text would wrongly
// pay for "Reward_fail" and "failReward", and ignoring case or trimming would pay for "REWARD" or
// "Reward ".
INSTANTIATE_TEST_SUITE_P(
    AdEmpty, RewardReplies,
    testing::Values(ReplyCase{"Success", {"Reward"}, 1},
                    ReplyCase{"SecondSuccess", {"Reward", "Reward"}, 1},
                    ReplyCase{"Failure", {"fail"}, 0},
                    ReplyCase{"FailureKeepsItPending", {"fail", "Reward"}, 1},
                    ReplyCase{"BothWords", {"Reward_fail"}, 0},
                    ReplyCase{"BothWordsTheOtherWay", {"failReward"}, 0},
                    ReplyCase{"LowerCase", {"reward"}, 0}, ReplyCase{"UpperCase", {"REWARD"}, 0},
                    ReplyCase{"TrailingSpace", {"Reward "}, 0}, ReplyCase{"Empty", {""}, 0},
                    ReplyCase{"OtherText", {"ok"}, 0}),
    [](const testing::TestParamInfo<ReplyCase>& param) { return std::string(param.param.name); });

// No callback is set here, and calling an empty std::function would throw, so the bridge has to
// check for one and still restore time.
TEST_F(AdEmptyTest, AReplyWithNothingPendingStillRestoresTime) {
    makeBridge();
    h->time().setTimeScale(0.0f);
    h.sendMessage("AdEmpty", "ReceiveRewardFromAndroid", "Reward");
    EXPECT_EQ(h->time().timeScale(), 1.0f);
}

// The pending callback has to be taken out before it is run. If it were cleared afterwards, the
// new one stored during the call would be lost and the second reply would pay nothing.
TEST_F(AdEmptyTest, ARewardThatAsksForAnotherVideoKeepsTheNewOnePending) {
    AdEmpty& bridge = makeBridge();
    int second = 0;
    // The first reward does not count anything itself. It only leaves the second one pending, so
    // the counter reads 0 after the first reply and 1 after the next.
    bridge.onReward = [&bridge, &second] { bridge.ShowRewardPanel("", [&second] { ++second; }); };
    h.sendMessage("AdEmpty", "ReceiveRewardFromAndroid", "Reward");
    EXPECT_EQ(second, 0);
    h.sendMessage("AdEmpty", "ReceiveRewardFromAndroid", "Reward");
    EXPECT_EQ(second, 1);
}

} // namespace
