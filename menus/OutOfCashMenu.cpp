#include "menus/OutOfCashMenu.h"

#include "core/PlayerDataSerializeable.h"
#include "engine/ui/Text.h"
#include "menus/MenuSupport.h"

namespace tw {

void OutOfCashMenu::describe(TypeBuilder<OutOfCashMenu>& t) {
    t.field("totalCoins", &OutOfCashMenu::totalCoins)
        .field("requiredCoins", &OutOfCashMenu::requiredCoins);
}

void OutOfCashMenu::onEnable() {
    playerData = menus::liveRecord();
    if (playerData == nullptr) {
        return;
    }
    long long price = 0;
    if (isCarBuy) {
        if (const PlayerCar* car = playerData->vehicle(playerData->CurrentSelectedVehicle)) {
            price = car->UnlockPrice;
        }
    } else if (const PlayerEnvironment* environment =
                   playerData->environment(playerData->CurrentEnvironment)) {
        price = environment->UnlockPrice;
    }
    // 64-bit, so a file's extreme numbers cannot overflow the difference.
    menus::showNumber(requiredCoins, price - playerData->PlayerGold);
    menus::showNumber(totalCoins, playerData->PlayerGold);
}

} // namespace tw
