/*
 * Looks the record up afresh whenever the pop-up is enabled and writes the selected vehicle's
 * price; without a record or a matching vehicle the label keeps its text.
 */
#include "menus/CarUnlockPopupMenu.h"

#include "core/PlayerDataSerializeable.h"
#include "engine/ui/Text.h"
#include "menus/MenuSupport.h"

namespace tw {

void CarUnlockPopupMenu::describe(TypeBuilder<CarUnlockPopupMenu>& t) {
    t.field("requiredCoins", &CarUnlockPopupMenu::requiredCoins)
        .field("isUpgrade", &CarUnlockPopupMenu::isUpgrade);
}

void CarUnlockPopupMenu::onEnable() {
    playerData = menus::liveRecord();
    if (playerData == nullptr) {
        return;
    }
    if (const PlayerCar* car = playerData->vehicle(playerData->CurrentSelectedVehicle)) {
        menus::showNumber(requiredCoins, isUpgrade ? car->UpgradePrice : car->UnlockPrice);
    }
}

} // namespace tw
