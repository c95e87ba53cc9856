/*
 * Drives the AdEmpty bridge through its loop and reward dialogs and checks which host methods it
 * calls, whether time is held and whether the reward action runs. makeBridge builds the objects, a
 * Show method opens a dialog or asks the host at once, press acts for the player, and stepping
 * frames lets the host's reply arrive. Host calls are compared as complete lists, so an extra
 * request fails like a missing one.
 */
#include "ServicesTest.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/AdEmpty.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using tw::AdEmpty;
using tw::SceneObject;

// The bridge with its canvas and both dialogs, hidden, as the scene data lays them out.
class AdDialogsTest : public twtest::ServicesTest {
protected:
    // Tests start outside UIScene because the loop dialog stays shut there. ASSERT macros return
    // early and cannot be used in a constructor, so a failed load is recorded with EXPECT.
    AdDialogsTest() {
        h.writeScene("UIScene", R"({"objects": []})");
        h.writeScene("DodoDerudi_Env_Final", R"({"objects": []})");
        EXPECT_TRUE(h.loadScene("DodoDerudi_Env_Final"));
    }

    // The component is added before its dialogs exist, so it has to find them by a later lookup.
    // With withDialogs false, loop, reward and text stay null and must not be used.
    AdEmpty& makeBridge(bool withDialogs = true) {
        SceneObject& root = h.create("AdEmpty");
        AdEmpty& made = root.addComponent<AdEmpty>();
        if (withDialogs) {
            SceneObject& canvas = h.create("CustomCanvas", &root);
            canvas.setTag("CustomCanvas");
            SceneObject& panel = h.create("Panel", &canvas);
            loop = &h.create("LoopDialog", &panel);
            reward = &h.create("RewardDialog", &panel);
            for (SceneObject* dialog : {loop, reward}) {
                h.add<tw::ui::Button>("Button_No", dialog);
                h.add<tw::ui::Button>("Button_Yes", dialog);
            }
            text = &h.add<tw::ui::Text>("Text_Dialog", reward);
            loop->setActive(false);
            reward->setActive(false);
        }
        return made;
    }

    // Presses a dialog's button as a player would; false when it could not be pressed.
    static bool press(SceneObject* dialog, std::string_view button) {
        // Both dialogs name their buttons alike, so the search starts at the given dialog. A
        // missing child gives false before a Button is looked up.
        tw::Transform* found = dialog->transform().find(button);
        return found != nullptr && found->object().getComponent<tw::ui::Button>()->press();
    }

    void replyAfterOneSecond(tw::HostReward reply) {
        tw::DesktopHostSettings settings;
        settings.reward = reply;
        host.configure(settings);
    }

    SceneObject* loop = nullptr;
    SceneObject* reward = nullptr;
    tw::ui::Text* text = nullptr;
};

TEST_F(AdDialogsTest, TheLoopDialogStaysShutInTheFirstScene) {
    ASSERT_TRUE(h.loadScene("UIScene"));
    AdEmpty& bridge = makeBridge();
    bridge.ShowLoopDialog();
    EXPECT_FALSE(loop->activeSelf());
    EXPECT_THAT(host.calls(), IsEmpty());
}

TEST_F(AdDialogsTest, TheLoopDialogAsksForANativeAdvertisementOnEveryPlatform) {
    AdEmpty& bridge = makeBridge();
    bridge.ShowLoopDialog();
    EXPECT_TRUE(loop->activeSelf());
    EXPECT_THAT(hostMethods(), ElementsAre("ADShowNative"));
}

TEST_F(AdDialogsTest, LoopNoClosesAndAsksForAnInterstitialOncePerPress) {
    AdEmpty& bridge = makeBridge();
    // Repeated lookups wire the buttons only once.
    EXPECT_EQ(bridge.LoopDialog(), loop);
    EXPECT_EQ(bridge.LoopDialog(), loop);
    bridge.ShowLoopDialog();
    ASSERT_TRUE(press(loop, "Button_No"));
    EXPECT_FALSE(loop->activeSelf());
    // If the repeated lookups had wired the button twice, the single press would show here as a
    // second ADShowChaPing.
    EXPECT_THAT(hostMethods(), ElementsAre("ADShowNative", "ADShowChaPing"));
}

TEST_F(AdDialogsTest, LoopYesHoldsTimeUntilTheHostAnswersAndPaysNothing) {
    replyAfterOneSecond(tw::HostReward::Ok);
    AdEmpty& bridge = makeBridge();
    // Acts as a leftover from an earlier offer. The loop dialog sends the same video request, so
    // it must drop this action or the reply would run it.
    bridge.onReward = [] { FAIL() << "an earlier reward must not be paid by the loop dialog"; };
    bridge.ShowLoopDialog();
    ASSERT_TRUE(press(loop, "Button_Yes"));
    EXPECT_FALSE(loop->activeSelf());
    EXPECT_EQ(h->time().timeScale(), 0.0f);
    EXPECT_THAT(hostMethods(), ElementsAre("ADShowNative", "ADShowReward"));
    EXPECT_THAT(host.calls().back().args, ElementsAre("Reward"));
    // 60 frames of 0.02 s make 1.2 s, enough for the reply. The time scale is 0 meanwhile, so a
    // reply that waited on scaled time would leave the game frozen.
    h.step(60, 0.02f);
    EXPECT_EQ(h->time().timeScale(), 1.0f);
    EXPECT_FALSE(bridge.onReward);
}

TEST_F(AdDialogsTest, TheRewardDialogAsksForTheVideoOnlyWhenAccepted) {
    replyAfterOneSecond(tw::HostReward::Ok);
    AdEmpty& bridge = makeBridge();
    int paid = 0;
    bridge.ShowRewardPanel("看视频领奖励", [&paid] { ++paid; });
    EXPECT_TRUE(reward->activeSelf());
    EXPECT_EQ(text->text, "看视频领奖励");
    EXPECT_THAT(host.calls(), IsEmpty());

    ASSERT_TRUE(press(reward, "Button_Yes"));
    EXPECT_FALSE(reward->activeSelf());
    EXPECT_EQ(h->time().timeScale(), 0.0f);
    EXPECT_THAT(hostMethods(), ElementsAre("ADShowReward"));
    h.step(60, 0.02f);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(h->time().timeScale(), 1.0f);
}

TEST_F(AdDialogsTest, AFailedVideoPaysNothingButRestoresTime) {
    replyAfterOneSecond(tw::HostReward::Fail);
    AdEmpty& bridge = makeBridge();
    int paid = 0;
    bridge.ShowRewardPanel("x", [&paid] { ++paid; });
    ASSERT_TRUE(press(reward, "Button_Yes"));
    h.step(60, 0.02f);
    EXPECT_EQ(paid, 0);
    // Releasing time must not depend on success, or a failed video would leave the game at scale
    // 0.
    EXPECT_EQ(h->time().timeScale(), 1.0f);
}

TEST_F(AdDialogsTest, RewardNoClosesAndAsksForAnInterstitial) {
    AdEmpty& bridge = makeBridge();
    // The platform is static and set after the bridge is made, so it has to be read when the
    // button is pressed.
    AdEmpty::platform = AdEmpty::platformName::OPPO;
    int paid = 0;
    bridge.ShowRewardPanel("x", [&paid] { ++paid; });
    ASSERT_TRUE(press(reward, "Button_No"));
    EXPECT_FALSE(reward->activeSelf());
    // OPPO turns it into a native advertisement.
    EXPECT_THAT(hostMethods(), ElementsAre("ADShowNative"));
    EXPECT_EQ(paid, 0);
}

TEST_F(AdDialogsTest, WithoutATextTheVideoIsAskedForAtOnceAndPaidOnALaterReply) {
    replyAfterOneSecond(tw::HostReward::Ok);
    AdEmpty& bridge = makeBridge();
    int paid = 0;
    bridge.ShowRewardPanel("", [&paid] { ++paid; });
    EXPECT_FALSE(reward->activeSelf());
    EXPECT_THAT(hostMethods(), ElementsAre("ADShowReward"));
    // The request returns before anything is paid, so the action has to be kept until the reply
    // arrives some frames later.
    EXPECT_EQ(paid, 0);
    h.step(60, 0.02f);
    EXPECT_EQ(paid, 1);
}

TEST_F(AdDialogsTest, AnOfferWithoutAnActionShowsTheDialogAndAsksAtOnce) {
    AdEmpty& bridge = makeBridge();
    bridge.onReward = [] { FAIL() << "replaced by the offer"; };
    bridge.ShowRewardPanel("免费试用");
    EXPECT_TRUE(reward->activeSelf());
    EXPECT_EQ(text->text, "免费试用");
    EXPECT_THAT(hostMethods(), ElementsAre("ADShowReward"));
    // The reply is delivered by hand. The offer carried no action, so an onReward left in place
    // from before would fail the test here.
    h.sendMessage("AdEmpty", "ReceiveRewardFromAndroid", "Reward");
    EXPECT_FALSE(bridge.onReward);
}

TEST_F(AdDialogsTest, MissingDialogsLeaveOnlyTheirStepsUndone) {
    AdEmpty& bridge = makeBridge(false);
    EXPECT_EQ(bridge.LoopDialog(), nullptr);
    EXPECT_EQ(bridge.RewardDialog(), nullptr);
    EXPECT_EQ(bridge.DialogText(), nullptr);
    bridge.ShowLoopDialog();
    bridge.ShowRewardPanel("x", [] {});
    bridge.Btn_No();
    // Three steps give two calls: without its dialog ShowRewardPanel asks for nothing, while the
    // other two still reach the host.
    EXPECT_THAT(hostMethods(), ElementsAre("ADShowNative", "ADShowChaPing"));
}

TEST_F(AdDialogsTest, TheCanvasIsTheBridgesChildFirst) {
    // Created and tagged before the bridge, so a lookup by tag alone could return this object
    // instead of the bridge's child.
    h.create("Elsewhere").setTag("CustomCanvas");
    AdEmpty& bridge = makeBridge();
    ASSERT_NE(bridge.m_Canvas(), nullptr);
    EXPECT_EQ(bridge.m_Canvas()->path(), "AdEmpty/CustomCanvas");
}

TEST_F(AdDialogsTest, WithoutItsOwnCanvasTheBridgeTakesTheTaggedOne) {
    SceneObject& elsewhere = h.create("Elsewhere");
    elsewhere.setTag("CustomCanvas");
    AdEmpty& bridge = makeBridge(false);
    EXPECT_EQ(bridge.m_Canvas(), &elsewhere);
}

} // namespace
