#pragma once

#include "engine/core/Component.h"

namespace tw {

class MainMenuManager;
struct PlayerDataSerializeable;
namespace ui {
class Text;
}

// The environment buttons: an unlocked environment loads its scene, a locked one opens its
// purchase pop-up when the gold covers the price and the out-of-cash pop-up otherwise. The
// purchase pop-up's confirm button buys it and goes on into it.
class EnviornmentSelectionMenu : public Component {
    TW_COMPONENT(EnviornmentSelectionMenu)
public:
    static void describe(TypeBuilder<EnviornmentSelectionMenu>& t);

    Handle<MainMenuManager> menuManger;

    void SelectEnviornMent(int id);
    void UnlockEnviornment();
};

// One environment button's price and lock overlay.
class EnvironmentLockController : public Component {
    TW_COMPONENT(EnvironmentLockController)
public:
    static void describe(TypeBuilder<EnvironmentLockController>& t);

    int EnvironmentId = 1;
    Handle<SceneObject> lockOverLay;
    Handle<ui::Text> priceText;

protected:
    void onEnable() override;
};

// The environment purchase pop-up's price.
class EnvironmentPopupManager : public Component {
    TW_COMPONENT(EnvironmentPopupManager)
public:
    static void describe(TypeBuilder<EnvironmentPopupManager>& t);

    Handle<ui::Text> requiredCoins;
    PlayerDataSerializeable* playerData = nullptr;

protected:
    void onEnable() override;
};

} // namespace tw
