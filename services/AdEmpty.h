#pragma once

#include "engine/core/Component.h"
#include "engine/core/Signal.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tw {

namespace ui {
class Text;
}

// The game's face towards the host app's advertisements: it adapts requests to the app store
// the game was published on, takes the host's replies (ReceiveRewardFromAndroid,
// ChangePlatform) and drives the loop and reward dialogs that offer a rewarded video. One lives
// for the whole process; a copy met later removes itself.
class AdEmpty : public Component {
    TW_COMPONENT(AdEmpty)
public:
    enum class platformName : std::int32_t { VIVO = 0, MI = 1, OPPO = 2 };

    static void describe(TypeBuilder<AdEmpty>& t);

    // Raised at start, by SetAdTagToTrue and by every rewarded-video request; nothing reads it.
    bool AdTag = false;
    static inline Handle<AdEmpty> Instance;
    // The publishing platform; only the host's ChangePlatform changes it.
    static inline platformName platform = platformName::VIVO;
    // Read by nothing; kept for scene data.
    float delayShowTime = 300.0f;
    float loopShowTime = 30.0f;
    // The reward a successful rewarded video pays; at most one is pending.
    std::function<void()> onReward;
    // The developers' --verbose switch: keeps the engine log on after the bridge starts.
    static inline bool keepLogOn = false;

    // Requests forwarded to the host unchanged.
    void ADShowKaiPing();
    void ADShowBanner();
    void ADShowNative_IntervalTime();
    void ADShowNative_IntervalNumber();
    void ADShowMobileType();
    void YinSiZhengCe();
    void ADShowQuit();
    void ADShowMoreExciting();
    void ADShowReward(const std::string& award);
    // Native advertisements show on Xiaomi, elsewhere only when `apply` asks for one anyway.
    void ADShowNative(bool apply);
    // OPPO turns interstitials into native advertisements.
    void ADShowChaPing();

    // The same requests without a bridge and without the platform rules.
    static void ADShowKaiPing_Static(Engine& engine);
    static void ADShowBanner_Static(Engine& engine);
    static void ADShowNative_Static(Engine& engine);
    static void ADShowNative_IntervalTime_Static(Engine& engine);
    static void ADShowNative_IntervalNumber_Static(Engine& engine);
    static void ADShowChaPing_Static(Engine& engine);
    static void ADShowQuit_Static(Engine& engine);
    static void ADShowMoreExciting_Static(Engine& engine);
    static void ADShowMobileType_Static(Engine& engine);
    static void YinSiZhengCe_Static(Engine& engine);

    void SetAdTagToTrue() { AdTag = true; }
    static platformName CurrentPlateform() { return platform; }

    // Host messages.
    void ChangePlatform(const std::string& index);
    void ReceiveRewardFromAndroid(const std::string& rewardIndex);

    // Dialogs.
    void ShowLoopDialog();
    void ShowRewardPanel(const std::string& dialog, std::function<void()> action);
    void ShowRewardPanel(const std::string& dialog);
    void Btn_NoLoop();
    void Btn_YesLoop();
    void Btn_No();
    void Btn_Yes();

    // Found below the bridge's own object on first use and cached; null when missing.
    SceneObject* LoopDialog();
    SceneObject* RewardDialog();
    ui::Text* DialogText();
    SceneObject* m_Canvas();

    // Host calls made straight from buttons.
    void Btn_DisableShowBanner();
    void Btn_EnableShowBanner();
    void Btn_CloseNativeAd();

    void Init();

protected:
    void awake() override;
    void start() override;

private:
    // Finds `path` below the bridge and, the first time, wires its No and Yes buttons.
    SceneObject* findDialog(Handle<SceneObject>& cache, std::string_view path,
                            void (AdEmpty::*no)(), void (AdEmpty::*yes)());
    static void setShown(SceneObject* dialog, bool shown);

    Handle<SceneObject> loopDialog;
    Handle<SceneObject> rewardDialog;
    Handle<SceneObject> canvas;
    std::vector<Connection> buttonListeners_;
};

} // namespace tw
