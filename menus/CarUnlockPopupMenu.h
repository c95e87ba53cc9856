#pragma once

#include "engine/core/Component.h"

namespace tw {

namespace ui {
class Text;
}
struct PlayerDataSerializeable;

// The price on a confirmation pop-up: the selected vehicle's purchase price in gold, or on the
// upgrade pop-up its upgrade price in cash.
class CarUnlockPopupMenu : public Component {
    TW_COMPONENT(CarUnlockPopupMenu)
public:
    static void describe(TypeBuilder<CarUnlockPopupMenu>& t);

    Handle<ui::Text> requiredCoins;
    PlayerDataSerializeable* playerData = nullptr;
    bool isUpgrade = false;

protected:
    void onEnable() override;
};

} // namespace tw
