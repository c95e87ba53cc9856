/*
 * Passes advertisement requests to AdvertisingSystem and carries a rewarded video from offer to
 * payment. ShowRewardPanel stores the reward in onReward, the Yes button stops the clock and sends
 * the request, and the host's reply arrives in ReceiveRewardFromAndroid, which pays on success and
 * restarts the clock. The loop dialog takes the same path with a reward that does nothing. The
 * dialogs are looked up on demand, and a missing one is skipped without stopping the request that
 * goes with it.
 */
#include "services/AdEmpty.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/AdvertisingSystem.h"

namespace tw {

namespace {

// Used both as a child's name and, in m_Canvas, as a tag.
constexpr std::string_view kCanvasName = "CustomCanvas";
// Both paths are resolved from the bridge's own transform, so they must follow any renaming or
// regrouping in the scene.
constexpr std::string_view kLoopDialogPath = "CustomCanvas/Panel/LoopDialog";
constexpr std::string_view kRewardDialogPath = "CustomCanvas/Panel/RewardDialog";

// A missing child, or one without a Button, is passed over silently and the dialog simply lacks
// that action. The connection is kept in the caller's list, which decides how long the listener
// stays attached.
void connectButton(SceneObject& dialog, std::string_view name, std::function<void()> listener,
                   std::vector<Connection>& connections) {
    Transform* child = dialog.transform().find(name);
    if (child == nullptr) {
        return;
    }
    if (auto* button = child->object().getComponent<ui::Button>()) {
        connections.push_back(button->addListener(std::move(listener)));
    }
}

} // namespace

// The names given here are the ones scene data and host messages use, so they must survive a
// rename of the C++ members. ShowRewardPanel is overloaded, and the cast picks the form that takes
// only text.
void AdEmpty::describe(TypeBuilder<AdEmpty>& t) {
    t.field("AdTag", &AdEmpty::AdTag)
        .field("delayShowTime", &AdEmpty::delayShowTime)
        .field("loopShowTime", &AdEmpty::loopShowTime)
        .method("ADShowKaiPing", &AdEmpty::ADShowKaiPing)
        .method("ADShowBanner", &AdEmpty::ADShowBanner)
        .method("ADShowNative_IntervalTime", &AdEmpty::ADShowNative_IntervalTime)
        .method("ADShowNative_IntervalNumber", &AdEmpty::ADShowNative_IntervalNumber)
        .method("ADShowMobileType", &AdEmpty::ADShowMobileType)
        .method("YinSiZhengCe", &AdEmpty::YinSiZhengCe)
        .method("ADShowQuit", &AdEmpty::ADShowQuit)
        .method("ADShowMoreExciting", &AdEmpty::ADShowMoreExciting)
        .method("ADShowReward", &AdEmpty::ADShowReward)
        .method("ADShowNative", &AdEmpty::ADShowNative)
        .method("ADShowChaPing", &AdEmpty::ADShowChaPing)
        .method("SetAdTagToTrue", &AdEmpty::SetAdTagToTrue)
        .message("ChangePlatform", &AdEmpty::ChangePlatform)
        .message("ReceiveRewardFromAndroid", &AdEmpty::ReceiveRewardFromAndroid)
        .method("ShowLoopDialog", &AdEmpty::ShowLoopDialog)
        .method("ShowRewardPanel",
                static_cast<void (AdEmpty::*)(const std::string&)>(&AdEmpty::ShowRewardPanel))
        .method("Btn_NoLoop", &AdEmpty::Btn_NoLoop)
        .method("Btn_YesLoop", &AdEmpty::Btn_YesLoop)
        .method("Btn_No", &AdEmpty::Btn_No)
        .method("Btn_Yes", &AdEmpty::Btn_Yes)
        .method("Btn_DisableShowBanner", &AdEmpty::Btn_DisableShowBanner)
        .method("Btn_EnableShowBanner", &AdEmpty::Btn_EnableShowBanner)
        .method("Btn_CloseNativeAd", &AdEmpty::Btn_CloseNativeAd);
}

void AdEmpty::awake() {
    log().info("awake()...");
    // A second copy leaves before it touches Instance or asks to be kept across loads, so the
    // first bridge stays registered with its platform callbacks and pending reward intact.
    if (Instance && Instance.get() != this) {
        log().info("销毁自身");
        engine().destroy(object());
        return;
    }
    log().info("赋值自身instance");
    Instance = this;
    engine().keepAcrossLoads(object());
}

void AdEmpty::start() {
    // The published game keeps its log quiet; developers keep it with --verbose.
    if (!keepLogOn) {
        // keepLogOn has to be set before this point, as nothing in this class turns the log on
        // again.
        Log::setEnabled(false);
    }
    Init();
}

void AdEmpty::Init() {
    AdTag = true;
}

void AdEmpty::ADShowKaiPing() {
    AdvertisingSystem::ADShowKaiPing(engine());
}

void AdEmpty::ADShowBanner() {
    AdvertisingSystem::ADShowBanner(engine());
}

void AdEmpty::ADShowNative_IntervalTime() {
    AdvertisingSystem::ADShowNative_IntervalTime(engine());
}

void AdEmpty::ADShowNative_IntervalNumber() {
    AdvertisingSystem::ADShowNative_IntervalNumber(engine());
}

void AdEmpty::ADShowMobileType() {
    AdvertisingSystem::ADShowMobileType(engine());
}

void AdEmpty::YinSiZhengCe() {
    AdvertisingSystem::YinSiZhengCe(engine());
}

void AdEmpty::ADShowQuit() {
    AdvertisingSystem::ADShowQuit(engine());
}

void AdEmpty::ADShowMoreExciting() {
    AdvertisingSystem::ADShowMoreExciting(engine());
}

// Does not touch onReward, so a caller with something to pay must store it before calling.
void AdEmpty::ADShowReward(const std::string& award) {
    AdTag = true;
    AdvertisingSystem::ADShowReward(engine(), award);
}

void AdEmpty::ADShowNative(bool apply) {
    // The platform starts as VIVO, so until the host reports MI a call with false only logs.
    // ShowLoopDialog passes true to get its advertisement on every platform.
    if (platform == platformName::MI || apply) {
        AdvertisingSystem::ADShowNative(engine());
    } else {
        log().info("非小米平台，原生已禁用");
    }
}

void AdEmpty::ADShowChaPing() {
    if (platform != platformName::OPPO) {
        AdvertisingSystem::ADShowChaPing(engine());
    } else {
        // Goes to AdvertisingSystem directly: ADShowNative(false) would drop the request here,
        // because the platform is not MI.
        AdvertisingSystem::ADShowNative(engine());
        log().info("OPPO平台插屏自动转化为原生");
    }
}

// The static forms take the engine from the caller because they have no component to get it from.
void AdEmpty::ADShowKaiPing_Static(Engine& engine) {
    AdvertisingSystem::ADShowKaiPing(engine);
}

void AdEmpty::ADShowBanner_Static(Engine& engine) {
    AdvertisingSystem::ADShowBanner(engine);
}

void AdEmpty::ADShowNative_Static(Engine& engine) {
    AdvertisingSystem::ADShowNative(engine);
}

void AdEmpty::ADShowNative_IntervalTime_Static(Engine& engine) {
    AdvertisingSystem::ADShowNative_IntervalTime(engine);
}

void AdEmpty::ADShowNative_IntervalNumber_Static(Engine& engine) {
    AdvertisingSystem::ADShowNative_IntervalNumber(engine);
}

// Stays an interstitial request on OPPO too, unlike ADShowChaPing.
void AdEmpty::ADShowChaPing_Static(Engine& engine) {
    AdvertisingSystem::ADShowChaPing(engine);
}

void AdEmpty::ADShowQuit_Static(Engine& engine) {
    AdvertisingSystem::ADShowQuit(engine);
}

void AdEmpty::ADShowMoreExciting_Static(Engine& engine) {
    AdvertisingSystem::ADShowMoreExciting(engine);
}

void AdEmpty::ADShowMobileType_Static(Engine& engine) {
    AdvertisingSystem::ADShowMobileType(engine);
}

void AdEmpty::YinSiZhengCe_Static(Engine& engine) {
    AdvertisingSystem::YinSiZhengCe(engine);
}

// The host's codes are not the enum's values, so the text cannot be converted by a cast: "2"
// selects VIVO, whose value is 0. Anything other than "1" or "2", including "0", selects OPPO.
void AdEmpty::ChangePlatform(const std::string& index) {
    if (index == "1") {
        platform = platformName::MI;
    } else if (index == "2") {
        platform = platformName::VIVO;
    } else {
        platform = platformName::OPPO;
    }
}

void AdEmpty::ReceiveRewardFromAndroid(const std::string& rewardIndex) {
    // Only the exact success text pays; failures carry "fail", and any other text pays nothing.
    if (rewardIndex == "Reward" && onReward) {
        // Taken out before it runs, so a reward that asks for another video keeps that one.
        std::function<void()> reward = std::exchange(onReward, nullptr);
        reward();
    }
    // Reached on every reply, paid or not, since Btn_Yes and Btn_YesLoop stop the clock and no
    // other code in this class restarts it. It comes after the reward, so it overrides a time
    // scale the reward sets.
    time().setTimeScale(1.0f);
}

void AdEmpty::ShowLoopDialog() {
    // The scene with build index 0 gets neither the advertisement nor the dialog.
    if (scenes().activeBuildIndex() == 0) {
        return;
    }
    ADShowNative(true);
    setShown(LoopDialog(), true);
}

// Empty text means there is nothing to ask, so the video is requested at once, with the reward
// stored first in case the reply comes during the call. Otherwise the request waits for Btn_Yes.
// Either way the new action replaces one still pending.
void AdEmpty::ShowRewardPanel(const std::string& dialog, std::function<void()> action) {
    if (dialog.empty()) {
        onReward = std::move(action);
        ADShowReward("Reward");
        return;
    }
    if (ui::Text* text = DialogText()) {
        text->setText(dialog);
    }
    setShown(RewardDialog(), true);
    onReward = std::move(action);
}

// This form has no action to carry, so it stores one that does nothing, which also displaces an
// earlier pending reward. The request goes out right away instead of waiting for Btn_Yes.
void AdEmpty::ShowRewardPanel(const std::string& dialog) {
    onReward = [] {};
    if (ui::Text* text = DialogText()) {
        text->setText(dialog);
    }
    setShown(RewardDialog(), true);
    ADShowReward("Reward");
}

void AdEmpty::Btn_NoLoop() {
    setShown(LoopDialog(), false);
    // Declining leads to an interstitial, sent through the member so that the OPPO rule applies.
    ADShowChaPing();
}

void AdEmpty::Btn_YesLoop() {
    time().setTimeScale(0.0f);
    setShown(LoopDialog(), false);
    // Watching is its own reward here; the reply only restarts the clock.
    onReward = [] {};
    ADShowReward("Reward");
}

void AdEmpty::Btn_No() {
    setShown(RewardDialog(), false);
    ADShowChaPing();
}

// The reward is already in onReward from ShowRewardPanel. Game time stands still from here until
// the host replies.
void AdEmpty::Btn_Yes() {
    time().setTimeScale(0.0f);
    setShown(RewardDialog(), false);
    ADShowReward("Reward");
}

SceneObject* AdEmpty::LoopDialog() {
    return findDialog(loopDialog, kLoopDialogPath, &AdEmpty::Btn_NoLoop, &AdEmpty::Btn_YesLoop);
}

SceneObject* AdEmpty::RewardDialog() {
    return findDialog(rewardDialog, kRewardDialogPath, &AdEmpty::Btn_No, &AdEmpty::Btn_Yes);
}

// Only the dialog is cached; its text is looked up on each call. Callers must expect null when the
// dialog, the child or its Text component is absent.
ui::Text* AdEmpty::DialogText() {
    SceneObject* dialog = RewardDialog();
    if (dialog == nullptr) {
        return nullptr;
    }
    Transform* text = dialog->transform().find("Text_Dialog");
    return text != nullptr ? text->object().getComponent<ui::Text>() : nullptr;
}

SceneObject* AdEmpty::m_Canvas() {
    if (!canvas) {
        if (Transform* child = transform().find(kCanvasName)) {
            canvas = &child->object();
        } else {
            // Fallback for a canvas that is not below the bridge. If this finds nothing either,
            // the handle stays empty and the next call searches again.
            canvas = engine().findWithTag(kCanvasName);
        }
    }
    return canvas.get();
}

// The two dialogs share this lookup and differ only in cache, path and handlers. A failed search
// returns before anything is cached or wired, so a later call can still succeed. Once the cache is
// filled, `path`, `no` and `yes` have no effect.
SceneObject* AdEmpty::findDialog(Handle<SceneObject>& cache, std::string_view path,
                                 void (AdEmpty::*no)(), void (AdEmpty::*yes)()) {
    if (!cache) {
        Transform* found = transform().find(path);
        if (found == nullptr) {
            return nullptr;
        }
        cache = &found->object();
        // Wired once, on the lookup that fills the cache, so one press runs its handler once.
        // The connections live in this component: a destroyed bridge is never called.
        connectButton(
            found->object(), "Button_No", [this, no] { (this->*no)(); }, buttonListeners_);
        connectButton(
            found->object(), "Button_Yes", [this, yes] { (this->*yes)(); }, buttonListeners_);
    }
    return cache.get();
}

// Accepts null so that callers can pass a lookup's result straight in.
void AdEmpty::setShown(SceneObject* dialog, bool shown) {
    if (dialog != nullptr) {
        dialog->setActive(shown);
    }
}

void AdEmpty::Btn_DisableShowBanner() {
    callHostActivity(engine(), "DisableShowBanner", "DisableShowBanner");
}

void AdEmpty::Btn_EnableShowBanner() {
    callHostActivity(engine(), "EnableShowBanner", "EnableShowBanner");
}

void AdEmpty::Btn_CloseNativeAd() {
    // The two names differ here, unlike in the two calls above, so the three cannot share a helper
    // that takes a single name.
    callHostActivity(engine(), "CloseNativeAd", "DestroyNativeAd");
}

} // namespace tw
