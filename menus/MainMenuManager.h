#pragma once

#include "core/PromoDataSrialized.h"
#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"
#include "menus/MenuNames.h"

#include <string>
#include <vector>

namespace tw {

namespace ui {
class Image;
class Text;
} // namespace ui

// The menu scene's navigation: one top-level menu at a time with a back-stack that the back key
// (Escape, the phone's back button, a controller's B) unwinds, and at most one pop-up over it.
// It also carries the start menu's buttons: the read-out, play, share, more games, promotion,
// free gold and the buttons that only report an event. Every other menu navigates through it.
class MainMenuManager : public Component {
    TW_COMPONENT(MainMenuManager)
public:
    static void describe(TypeBuilder<MainMenuManager>& t);

    Handle<ui::Text> PlayerGoldText;
    Handle<ui::Text> PlayerCashText;
    Handle<ui::Text> PlayerRankText;
    MenuNames currentMenuName = MenuNames::MAIN_MENU;
    // The menu left by the last showMenu, or the one back navigation returned to; nothing reads it.
    MenuNames previousMenuName = MenuNames::MAIN_MENU;
    SubMenuNames currentSubMenu = SubMenuNames::SETTING_MENU;
    // The four menu panels in MenuNames order and the twelve pop-ups in SubMenuNames order.
    std::vector<Handle<SceneObject>> menusList;
    std::vector<Handle<SceneObject>> subMenusList;
    // The back-stack: the start menu at the bottom, the menu on screen last.
    std::vector<MenuNames> menusStack;
    static inline Handle<MainMenuManager> Instance;
    // Set in the level scene for the next menu scene: open the level-up pop-up, open the garage.
    static inline bool isRankUp = false;
    static inline bool isGoToGrage = false;
    Handle<SceneObject> promoIcon;
    // One picture per promoted game, in Id order.
    std::vector<ui::Sprite> promoSpriteList;
    // The promoted game now shown (a copy of its entry).
    PromoDataSerializeableScript promo;
    Handle<ui::Image> promoImage;
    bool isSubMenuVisible = false;
    std::string subject;
    std::string body;

    void showMenu(MenuNames menuName);
    void showSubMenu(SubMenuNames menuName);
    void CloseSubMenu();
    void handleBackMenu();
    void RefreshData();
    void ToggleSound(bool isOn);
    void ChangeController(int index);

    void StartMenuDrive();
    void openGameModesMenu();
    void BackToStartMenu();
    void openSettings();
    void openCarUnlockPopup();
    void openCarUpGradePopup();
    void RateUs();
    void MoreGames();
    void FB();
    void shareText();
    void ShowLeaderBoard();
    void AdGold();
    void PromoteGame();
    void refreshPromoData();

protected:
    void awake() override;
    void onEnable() override;
    void start() override;
    void update() override;

private:
    // Scene bindings pass menus and pop-ups by number.
    void showMenuNumber(int menu);
    void showSubMenuNumber(int subMenu);
    // The panel of a menu or pop-up; null (logged) when the scene's list has no such entry.
    SceneObject* panel(const std::vector<Handle<SceneObject>>& list, int index) const;
    void setPanel(const std::vector<Handle<SceneObject>>& list, int index, bool active) const;
};

} // namespace tw
