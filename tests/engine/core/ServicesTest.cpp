/*
 * Checks the engine's input state, seeded random numbers, URL and asset path filters, log switch
 * and quit request. The tests that need an engine build a Harness, act on the engine through h->
 * and call h.step() to end a frame, so what is read before a step belongs to the frame in
 * progress. The random number and URL table tests call their code directly.
 */
#include "engine/core/UrlOpener.h"
#include "engine/harness/Harness.h"

#include <gtest/gtest.h>
#include <set>

namespace {

TEST(Input, EdgesLastOneFrame) {
    tw::Harness h;
    tw::Input& in = h->input();
    in.pressKey("escape");
    EXPECT_TRUE(in.keyDown("escape"));
    EXPECT_TRUE(in.key("escape"));
    in.pressKey("escape"); // a repeat is not a second press
    h.step();
    EXPECT_FALSE(in.keyDown("escape"));
    EXPECT_TRUE(in.key("escape"));
    in.releaseKey("escape");
    // The release shows at once: the up edge is set and the held state is gone before the next
    // step.
    EXPECT_TRUE(in.keyUp("escape"));
    EXPECT_FALSE(in.key("escape"));
    h.step();
    EXPECT_FALSE(in.keyUp("escape"));
}

TEST(Input, TouchesMoveAndEnd) {
    tw::Harness h;
    tw::Input& in = h->input();
    in.touchAt(7, {100, 100});
    ASSERT_EQ(in.touchCount(), 1u);
    EXPECT_EQ(in.touch(0).phase, tw::TouchPhase::Began);
    h.step();
    // 7 is the finger's id, while touch(0) takes a position in the list. The delta is the new
    // point less the old: (110 - 100, 95 - 100) = (10, -5).
    in.touchAt(7, {110, 95});
    EXPECT_EQ(in.touch(0).phase, tw::TouchPhase::Moved);
    EXPECT_EQ(in.touch(0).deltaPosition, tw::Vec2(10, -5));
    h.step();
    EXPECT_EQ(in.touch(0).phase, tw::TouchPhase::Stationary);
    EXPECT_EQ(in.touch(0).deltaPosition, tw::Vec2(0, 0));
    in.liftTouch(7);
    EXPECT_EQ(in.touch(0).phase, tw::TouchPhase::Ended);
    // An ended touch stays listed until the step, so that Ended can be read.
    h.step();
    EXPECT_EQ(in.touchCount(), 0u);
}

TEST(Input, AxesSumWithinAFrameAndGamepadHolds) {
    tw::Harness h;
    h.scroll(1);
    h.scroll(2);
    h->input().setGamepadAxis("righttrigger", 0.75f);
    // 1 + 2 notches read as 0.3, a tenth for each.
    EXPECT_FLOAT_EQ(h->input().axis("Mouse ScrollWheel"), 0.3f);
    h.step();
    EXPECT_EQ(h->input().axis("Mouse ScrollWheel"), 0.0f);
    EXPECT_EQ(h->input().gamepadAxis("righttrigger"), 0.75f);
    h->input().clearGamepad();
    EXPECT_EQ(h->input().gamepadAxis("righttrigger"), 0.0f);
}

TEST(Random, SeededRangesStayInBounds) {
    tw::Random a(42);
    tw::Random b(42);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int value = a.rangeInt(0, 4);
        EXPECT_EQ(value, b.rangeInt(0, 4));
        seen.insert(value);
        const float f = a.rangeFloat(10.0f, 14.0f);
        EXPECT_GE(f, 10.0f);
        EXPECT_LE(f, 14.0f);
        // Drawn and dropped, to keep b at the same place in its sequence as a.
        b.rangeFloat(10.0f, 14.0f);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3})) << "high end excluded, every value reached";
    // An empty range gives back its low end.
    EXPECT_EQ(a.rangeInt(5, 5), 5);
}

struct UrlCase {
    const char* url;
    bool accepted;
};

class Urls : public testing::TestWithParam<UrlCase> {};

TEST_P(Urls, OnlyWebAndStoreAddresses) {
    EXPECT_EQ(tw::acceptedUrl(GetParam().url), GetParam().accepted);
}

// An upper-case scheme passes, a line break refuses an address that would otherwise pass, and a
// bare scheme is not enough.
INSTANTIATE_TEST_SUITE_P(
    Table, Urls,
    testing::Values(UrlCase{"https://example.com/a?b=c", true}, UrlCase{"http://x.y", true},
                    UrlCase{"market://details?id=com.game", true}, UrlCase{"HTTPS://X.Y", true},
                    UrlCase{"file:///etc/passwd", false}, UrlCase{"javascript:alert(1)", false},
                    UrlCase{"https://x.y\n--help", false}, UrlCase{"--version", false},
                    UrlCase{"https:", false}, UrlCase{"no scheme", false}));

TEST(Services, OpenedUrlsAreRecordedAndRefusalsLogged) {
    tw::Harness h;
    EXPECT_TRUE(h->openUrl("market://details?id=com.game"));
    EXPECT_FALSE(h->openUrl("file:///etc/passwd"));
    EXPECT_EQ(h->openedUrls(), (std::vector<std::string>{"market://details?id=com.game"}));
    EXPECT_EQ(h.logged("refused to open"), 1);
}

TEST(Services, AssetPathsStayInsideTheAssetFolder) {
    tw::HarnessOptions options;
    options.assetFolder = "/game/assets";
    tw::Harness h(options);
    EXPECT_EQ(h->assetPath("sounds/coin.wav"),
              std::filesystem::path("/game/assets/sounds/coin.wav"));
    EXPECT_TRUE(h->assetPath("../secret").empty());
    // The first .. undoes sounds and the second climbs out of the asset folder; an empty path is
    // the refusal.
    EXPECT_TRUE(h->assetPath("sounds/../../x").empty());
    EXPECT_TRUE(h->assetPath("/etc/passwd").empty());
}

TEST(Log, SwitchSilencesEveryEngine) {
    tw::Harness h;
    h->log().info("one");
    tw::Log::setEnabled(false);
    h->log().info("two");
    h->log().report(tw::LogLevel::Error, "a save failed"); // the player hears of this one
    // The switch is shared by the engines, so it must be back on before other tests log.
    tw::Log::setEnabled(true);
    h->log().info("three");
    ASSERT_EQ(h.log().size(), 3u);
    EXPECT_EQ(h.log()[1].text, "a save failed");
    EXPECT_EQ(h.log()[2].text, "three");
}

TEST(Services, QuitIsRequestedNotDone) {
    tw::Harness h;
    EXPECT_FALSE(h->quitRequested());
    h->quit();
    EXPECT_TRUE(h->quitRequested());
}

} // namespace
