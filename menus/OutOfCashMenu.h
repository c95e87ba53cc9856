#pragma once

#include "engine/core/Component.h"

namespace tw {

namespace ui {
class Text;
}
struct PlayerDataSerializeable;

// The out-of-cash pop-up: how much gold the purchase needs beyond what the player holds, for a
// vehicle or for the environment chosen last.
class OutOfCashMenu : public Component {
    TW_COMPONENT(OutOfCashMenu)
public:
    static void describe(TypeBuilder<OutOfCashMenu>& t);

    Handle<ui::Text> totalCoins;
    Handle<ui::Text> requiredCoins;
    PlayerDataSerializeable* playerData = nullptr;
    // The shortfall is a vehicle's (true) or an environment's (false).
    static inline bool isCarBuy = false;

protected:
    void onEnable() override;
};

} // namespace tw
