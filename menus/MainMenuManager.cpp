/*
 * Switches the scene between menus and pop-ups and answers their buttons. Menus form a stack that
 * showMenu pushes onto and handleBackMenu pops; pop-ups stay outside it, one at a time, tracked by
 * currentSubMenu and isSubMenuVisible. Enabling restarts the stack at the main menu, applies the
 * record's sound and steering, then honours the static requests for the garage and the rank-up
 * pop-up. Car purchases and upgrades are routed by price to the pop-up that fits. The promo icon
 * gets a game at start and a new draw after each press.
 */
#include "menus/MainMenuManager.h"

#include "core/MConstants.h"
#include "core/PlayerDataSerializeable.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/host/Java.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menus/MenuRules.h"
#include "menus/MenuSupport.h"
#include "menus/OutOfCashMenu.h"
#include "services/AdEmpty.h"
#include "services/AdsManager.h"
#include "services/AnalyticsEvents.h"
#include "services/AnalyticsScript.h"
#include "services/PromoClickController.h"
#include "services/PromoDataController.h"
#include "services/PromoDraw.h"

namespace tw {

// The names showMenu and showSubMenu lead to the versions that take an int, so a caller by name
// passes the panel's number in its list.
void MainMenuManager::describe(TypeBuilder<MainMenuManager>& t) {
    t.field("PlayerGoldText", &MainMenuManager::PlayerGoldText)
        .field("PlayerCashText", &MainMenuManager::PlayerCashText)
        .field("PlayerRankText", &MainMenuManager::PlayerRankText)
        .field("menusList", &MainMenuManager::menusList)
        .field("subMenusList", &MainMenuManager::subMenusList)
        .field("promoIcon", &MainMenuManager::promoIcon)
        .field("promoSpriteList", &MainMenuManager::promoSpriteList)
        .field("promoImage", &MainMenuManager::promoImage)
        .method("showMenu", &MainMenuManager::showMenuNumber)
        .method("showSubMenu", &MainMenuManager::showSubMenuNumber)
        .method("CloseSubMenu", &MainMenuManager::CloseSubMenu)
        .method("handleBackMenu", &MainMenuManager::handleBackMenu)
        .method("RefreshData", &MainMenuManager::RefreshData)
        .method("ToggleSound", &MainMenuManager::ToggleSound)
        .method("ChangeController", &MainMenuManager::ChangeController)
        .method("StartMenuDrive", &MainMenuManager::StartMenuDrive)
        .method("openGameModesMenu", &MainMenuManager::openGameModesMenu)
        .method("BackToStartMenu", &MainMenuManager::BackToStartMenu)
        .method("openSettings", &MainMenuManager::openSettings)
        .method("openCarUnlockPopup", &MainMenuManager::openCarUnlockPopup)
        .method("openCarUpGradePopup", &MainMenuManager::openCarUpGradePopup)
        .method("RateUs", &MainMenuManager::RateUs)
        .method("MoreGames", &MainMenuManager::MoreGames)
        .method("FB", &MainMenuManager::FB)
        .method("shareText", &MainMenuManager::shareText)
        .method("ShowLeaderBoard", &MainMenuManager::ShowLeaderBoard)
        .method("AdGold", &MainMenuManager::AdGold)
        .method("PromoteGame", &MainMenuManager::PromoteGame)
        .method("refreshPromoData", &MainMenuManager::refreshPromoData);
}

// Other menu code reaches the pop-ups through Instance and skips them while it is empty. The share
// texts are also set here, before shareText can use them.
void MainMenuManager::awake() {
    Instance = this;
    subject = "Brindle Games Studio";
    body = "Free Download Tarnwheel from Google Play Store. " + MConstants::RATE_US;
    // A completed free-gold video opens the congratulations pop-up, which pays.
    AdsManager::freeGoldReward = {this, [this] { showSubMenu(SubMenuNames::CONGRATS_POPUP); }};
}

void MainMenuManager::onEnable() {
    RefreshData();
    // Clearing first leaves the main menu as the only entry, so going back from there has no older
    // menu to return to.
    menusStack.clear();
    showMenu(MenuNames::MAIN_MENU);
    if (const PlayerDataSerializeable* record = menus::liveRecord()) {
        ToggleSound(record->isSoundOn);
        ChangeController(record->SelectedControl);
    }
    // This comes after the main menu was shown, so the stack becomes MAIN_MENU, VEHICLE_MENU and
    // back leads from the garage to the main menu. The flag is lowered so that one request opens
    // the garage once.
    if (isGoToGrage) {
        isGoToGrage = false;
        showMenu(MenuNames::VEHICLE_MENU);
    }
    // The pop-up is opened last and so lies over whichever menu was chosen above.
    if (isRankUp) {
        isRankUp = false;
        showSubMenu(SubMenuNames::LEVEL_UP);
    }
}

void MainMenuManager::start() {
    // The icon offers a game drawn from the list from the first frame on.
    refreshPromoData();
}

void MainMenuManager::update() {
    if (input().keyDown("escape")) {
        handleBackMenu();
    }
}

SceneObject* MainMenuManager::panel(const std::vector<Handle<SceneObject>>& list, int index) const {
    // An index out of range and an empty entry are treated alike: a warning and null, which
    // setPanel skips. The entry is tested last because it may be read only once the index is known
    // to be in range.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size() || !list[index]) {
        log().warning("the menu scene has no panel " + std::to_string(index) + " in the list of " +
                      std::to_string(list.size()));
        return nullptr;
    }
    return list[index].get();
}

void MainMenuManager::setPanel(const std::vector<Handle<SceneObject>>& list, int index,
                               bool active) const {
    if (SceneObject* object = panel(list, index)) {
        object->setActive(active);
    }
}

void MainMenuManager::showMenu(MenuNames menuName) {
    previousMenuName = currentMenuName;
    // Hiding comes before showing so that asking for the menu already on screen leaves it visible;
    // the other order would switch it off.
    setPanel(menusList, static_cast<int>(currentMenuName), false);
    setPanel(menusList, static_cast<int>(menuName), true);
    // Repeats are allowed: the start menu's back-to-start button pushes it again.
    menusStack.push_back(menuName);
    currentMenuName = menuName;
}

void MainMenuManager::showSubMenu(SubMenuNames menuName) {
    // The whole list is hidden, not just currentSubMenu, so a pop-up that was left active in the
    // scene does not stay behind the new one.
    for (const Handle<SceneObject>& popUp : subMenusList) {
        menus::setActive(popUp, false);
    }
    currentSubMenu = menuName;
    isSubMenuVisible = true;
    setPanel(subMenusList, static_cast<int>(menuName), true);
}

// currentSubMenu keeps its value, so a second call merely hides the same panel again.
void MainMenuManager::CloseSubMenu() {
    isSubMenuVisible = false;
    setPanel(subMenusList, static_cast<int>(currentSubMenu), false);
}

// The number is not checked here; panel() logs a warning when the list has no such entry.
void MainMenuManager::showMenuNumber(int menu) {
    showMenu(static_cast<MenuNames>(menu));
}

void MainMenuManager::showSubMenuNumber(int subMenu) {
    showSubMenu(static_cast<SubMenuNames>(subMenu));
}

void MainMenuManager::handleBackMenu() {
    AdEmpty* bridge = AdEmpty::Instance.get();
    // An open pop-up and the depth of the stack are all that decide the step.
    switch (menus::backStep(isSubMenuVisible, menusStack.size())) {
    case menus::BackStep::ClosePopUp:
        if (bridge != nullptr) {
            bridge->ADShowNative(false);
        }
        CloseSubMenu();
        break;
    case menus::BackStep::PreviousMenu: {
        if (bridge != nullptr) {
            bridge->ADShowNative(false);
        }
        // This step needs two entries, because back() is read again after the pop. From MAIN_MENU,
        // VEHICLE_MENU, MODE_SELCT_MENU it hides the last, shows VEHICLE_MENU and leaves two. It
        // does not go through showMenu, which would push the menu again.
        const MenuNames top = menusStack.back();
        menusStack.pop_back();
        const MenuNames below = menusStack.back();
        currentMenuName = below;
        previousMenuName = below;
        // Hide, then show: with the same menu twice in a row on the stack, the panel must end up
        // active.
        setPanel(menusList, static_cast<int>(top), false);
        setPanel(menusList, static_cast<int>(below), true);
        break;
    }
    // The stack and the panels stay untouched; beyond the log line, the step is left to the ad
    // bridge.
    case menus::BackStep::Quit:
        log().info("退出");
        if (bridge != nullptr) {
            bridge->ADShowQuit();
        }
        break;
    }
}

void MainMenuManager::RefreshData() {
    const PlayerDataSerializeable* record = menus::liveRecord();
    if (record == nullptr) {
        return;
    }
    menus::showNumber(PlayerGoldText, record->PlayerGold);
    menus::showNumber(PlayerCashText, record->PlayerCash);
    menus::showNumber(PlayerRankText, record->Rank);
    // A pressed promo hides the icon here, but the opposite value does not bring it back.
    if (record->isPromoClicked) {
        menus::setActive(promoIcon, false);
    }
}

// Sets the listener's volume only; the record's isSoundOn is not changed.
void MainMenuManager::ToggleSound(bool isOn) {
    audio::AudioListener::setVolume(engine(), isOn ? 1.0f : 0.0f);
}

void MainMenuManager::ChangeController(int index) {
    menus::applySteering(engine(), index);
}

void MainMenuManager::StartMenuDrive() {
    showMenu(MenuNames::VEHICLE_MENU);
    AnalyticsScript::send(analytics::MainMenuPlay());
}

// A locked vehicle stops the way to the mode menu and leads to the purchase route instead. Without
// a record for the vehicle there is no lock to test, and the menu opens.
void MainMenuManager::openGameModesMenu() {
    const PlayerDataSerializeable* record = menus::liveRecord();
    const PlayerCar* car =
        record != nullptr ? record->vehicle(record->CurrentSelectedVehicle) : nullptr;
    if (car != nullptr && car->isLocked) {
        openCarUnlockPopup();
        return;
    }
    showMenu(MenuNames::MODE_SELCT_MENU);
    AnalyticsScript::send(analytics::VehicleMenuPlay());
}

void MainMenuManager::BackToStartMenu() {
    showMenu(MenuNames::MAIN_MENU);
}

void MainMenuManager::openSettings() {
    showSubMenu(SubMenuNames::SETTING_MENU);
}

void MainMenuManager::openCarUnlockPopup() {
    const PlayerDataSerializeable* record = menus::liveRecord();
    const PlayerCar* car =
        record != nullptr ? record->vehicle(record->CurrentSelectedVehicle) : nullptr;
    if (car == nullptr) {
        log().warning("no record for the selected vehicle: nothing to buy");
        return;
    }
    // Reading record is valid here: car can be non-null only if record was.
    const SubMenuNames route = menus::carUnlockRoute(record->PlayerGold, car->UnlockPrice);
    if (route == SubMenuNames::OUT_OF_CASH) {
        // The flag is raised before the pop-up is shown, so it is already set when the panel
        // becomes active.
        OutOfCashMenu::isCarBuy = true;
    }
    showSubMenu(route);
}

void MainMenuManager::openCarUpGradePopup() {
    const PlayerDataSerializeable* record = menus::liveRecord();
    const PlayerCar* car =
        record != nullptr ? record->vehicle(record->CurrentSelectedVehicle) : nullptr;
    if (car == nullptr) {
        log().warning("no record for the selected vehicle: nothing to upgrade");
        return;
    }
    // Upgrades are weighed against cash, while openCarUnlockPopup weighs gold.
    const SubMenuNames route = menus::carUpgradeRoute(record->PlayerCash, car->UpgradePrice);
    if (route == SubMenuNames::OUT_OF_CASH) {
        // The pop-up shows the cash the upgrade lacks, not a purchase's gold.
        OutOfCashMenu::isCarUpgrade = true;
    }
    showSubMenu(route);
}

void MainMenuManager::RateUs() {
    log().info("差不多得了");
}

void MainMenuManager::MoreGames() {
    if (AdEmpty* bridge = AdEmpty::Instance.get()) {
        bridge->ADShowMoreExciting();
    }
}

void MainMenuManager::FB() {
    AnalyticsScript::send(analytics::FB());
}

// Builds an Android send intent with a plain-text subject and body and starts it from the current
// activity. The action and extra names are read from the Intent class itself. A HostError at any
// step abandons the share.
void MainMenuManager::shareText() {
    try {
        const JavaClass intentClass(engine(), "android.content.Intent");
        const JavaObject intent = intentClass.newObject();
        intent.call("setAction", intentClass.getStatic<std::string>("ACTION_SEND"));
        intent.call("setType", std::string("text/plain"));
        intent.call("putExtra", intentClass.getStatic<std::string>("EXTRA_SUBJECT"), subject);
        intent.call("putExtra", intentClass.getStatic<std::string>("EXTRA_TEXT"), body);
        currentActivity(engine()).call("startActivity", intent);
    } catch (const HostError&) {
        // The host decides what sharing does; a missing host is nothing the player can act on.
    }
}

void MainMenuManager::ShowLeaderBoard() {
    AnalyticsScript::send(analytics::Leaderboard());
}

// Only opens the offer; the video is requested by the pop-up's own button through FreeGoldOffer.
void MainMenuManager::AdGold() {
    showSubMenu(SubMenuNames::FREE_GOLD_POPUP);
    AnalyticsScript::send(analytics::FreeGold());
}

void MainMenuManager::refreshPromoData() {
    PromoList* list = livePromoList();
    // A missing list gives an empty draw, so it ends in the same branch as a list with nothing to
    // draw.
    const PromoDraw draw = list != nullptr ? drawPromo(*list, random()) : PromoDraw{};
    if (!draw.index) {
        // No promoted games at all: the icon has nothing to offer.
        menus::setActive(promoIcon, false);
        return;
    }
    const PromoDataSerializeableScript* entry = list->entry(*draw.index);
    // The entry is copied into promo because PromoteGame needs its Id and link later, when the
    // button is pressed.
    promo = entry != nullptr ? *entry : PromoDataSerializeableScript{};
    PromoClickController::showPromo(draw.show ? &promo : nullptr, promoSpriteList,
                                    promoImage.get());
}

void MainMenuManager::PromoteGame() {
    PromoList* list = livePromoList();
    if (list == nullptr) {
        return;
    }
    // The press is marked and saved before the link opens, so it is recorded by the time the
    // player is sent away from the game.
    markPromoPressed(*list, promo.Id);
    PromoDataController::Instance->Save();
    if (promo.gameLink) {
        engine().openUrl(*promo.gameLink);
    }
    // The new draw overwrites promo, so it has to follow the uses of its Id and link above.
    refreshPromoData();
    AnalyticsScript::send(analytics::PromoClicked());
}

} // namespace tw
