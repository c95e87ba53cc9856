/*
 * Fills the pop-up each time it is enabled, choosing between upgrade, vehicle and environment by
 * two static flags that must be set before it is activated. The upgrade flag wins over isCarBuy.
 * Prices and balances are read from the live player record, which is not changed here.
 */
#include "menus/OutOfCashMenu.h"

#include "core/PlayerDataSerializeable.h"
#include "engine/ui/Text.h"
#include "menus/GarageRules.h"
#include "menus/MenuSupport.h"

namespace tw {

void OutOfCashMenu::describe(TypeBuilder<OutOfCashMenu>& t) {
    t.field("totalCoins", &OutOfCashMenu::totalCoins)
        .field("requiredCoins", &OutOfCashMenu::requiredCoins)
        .field("title", &OutOfCashMenu::title)
        .field("goldTitle", &OutOfCashMenu::goldTitle)
        .field("cashTitle", &OutOfCashMenu::cashTitle);
}

void OutOfCashMenu::onEnable() {
    const bool forUpgrade = isCarUpgrade;
    // Cleared before the record is checked, so an opening that finds no record still uses up the
    // request.
    isCarUpgrade = false;
    playerData = menus::liveRecord();
    if (playerData == nullptr) {
        return;
    }
    if (ui::Text* heading = title.get()) {
        heading->setText(forUpgrade ? cashTitle : goldTitle);
    }
    const PlayerCar* car = playerData->vehicle(playerData->CurrentSelectedVehicle);
    if (forUpgrade) {
        const std::int32_t price = car != nullptr ? car->UpgradePrice : 0;
        menus::showNumber(requiredCoins, menus::shortfall(price, playerData->PlayerCash));
        menus::showNumber(totalCoins, playerData->PlayerCash);
        return;
    }
    // A selection that finds no vehicle or environment leaves the price at 0, and both numbers are
    // still written.
    std::int32_t price = 0;
    if (isCarBuy) {
        if (car != nullptr) {
            price = car->UnlockPrice;
        }
    } else if (const PlayerEnvironment* environment =
                   playerData->environment(playerData->CurrentEnvironment)) {
        price = environment->UnlockPrice;
    }
    menus::showNumber(requiredCoins, menus::shortfall(price, playerData->PlayerGold));
    menus::showNumber(totalCoins, playerData->PlayerGold);
}

} // namespace tw
