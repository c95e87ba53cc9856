#pragma once

#include "engine/core/Component.h"

#include <string>

namespace tw {

namespace ui {
class Text;
}
struct PlayerDataSerializeable;

// The out-of-cash pop-up: how much gold a purchase needs beyond what the player holds, for a
// vehicle or for the environment chosen last, or how much cash the selected vehicle's upgrade
// needs beyond what the player holds.
class OutOfCashMenu : public Component {
    TW_COMPONENT(OutOfCashMenu)
public:
    static void describe(TypeBuilder<OutOfCashMenu>& t);

    Handle<ui::Text> totalCoins;
    Handle<ui::Text> requiredCoins;
    PlayerDataSerializeable* playerData = nullptr;
    // The heading, which names the currency short: gold for purchases, cash for upgrades.
    Handle<ui::Text> title;
    std::string goldTitle;
    std::string cashTitle;
    // The shortfall is a vehicle's (true) or an environment's (false).
    static inline bool isCarBuy = false;
    // This opening is for an upgrade's cash; consumed by the opening, so any later one shows
    // gold again.
    static inline bool isCarUpgrade = false;

protected:
    void onEnable() override;
};

} // namespace tw
