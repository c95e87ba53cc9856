/*
 * Turns balances, level numbers and stack sizes into a choice, without switching panels, saving or
 * sending anything. Results depend only on the arguments and the scene-name constants, so each
 * rule can be checked without a running scene. The environment click builds on the environment
 * purchase route, which keeps the price comparison in one place.
 */
#include "menus/MenuRules.h"

#include "core/MConstants.h"
#include "core/PlayerDataSerializeable.h"

namespace tw::menus {

BackStep backStep(bool isSubMenuVisible, std::size_t stackSize) {
    if (isSubMenuVisible) {
        return BackStep::ClosePopUp;
    }
    // With two menus stacked, one can be dropped and one remains. A size of 1 quits, and so does
    // an empty stack.
    return stackSize >= 2 ? BackStep::PreviousMenu : BackStep::Quit;
}

SubMenuNames carUnlockRoute(int gold, int price) {
    return gold >= price ? SubMenuNames::CAR_UNLOCK_POPUP : SubMenuNames::OUT_OF_CASH;
}

SubMenuNames carUpgradeRoute(int cash, int price) {
    // Same boundary as the gold routes, written the other way round: 500 cash against a price of
    // 500 goes to the upgrade pop-up, 499 to out of cash.
    return cash < price ? SubMenuNames::OUT_OF_CASH : SubMenuNames::CAR_UPGRADE_POPUP;
}

SubMenuNames environmentUnlockRoute(int gold, int price) {
    return gold >= price ? SubMenuNames::ENV_UNLOCK_POPUP : SubMenuNames::OUT_OF_CASH;
}

std::optional<SteeringSwitches> steeringSwitches(int index) {
    switch (index) {
    case 0:
        return SteeringSwitches{false, false};
    case 1:
        return SteeringSwitches{true, false};
    case 2:
        return SteeringSwitches{false, true};
    default:
        return std::nullopt;
    }
}

bool lockedModeOpen(int lastUnlockedLevel) {
    return lastUnlockedLevel > 3;
}

LevelButtonLook levelButtonLook(int levelID, int lastUnlockedLevel, int selectedLevel,
                                bool videoReady) {
    if (levelID <= lastUnlockedLevel) {
        return {levelID == selectedLevel, false, false, true};
    }
    // With level 5 as the last unlocked, level 6 is offered when a video is ready. Without a
    // video, level 6 gets the lock sign and is disabled, as level 7 is in either case.
    if (levelID == lastUnlockedLevel + 1 && videoReady) {
        return {false, true, false, true};
    }
    return {false, false, true, false};
}

LevelClick levelClick(int level, int lastUnlockedLevel) {
    if (level <= lastUnlockedLevel) {
        return LevelClick::Play;
    }
    // Video readiness is not considered here; levelButtonLook uses it to decide whether the button
    // is enabled.
    return level == lastUnlockedLevel + 1 ? LevelClick::OfferUnlock : LevelClick::Nothing;
}

EnvironmentClick environmentClick(const PlayerDataSerializeable& record, int environment) {
    const PlayerEnvironment* entry = record.environment(environment);
    // The null test must come first, since the other two read the entry.
    if (entry == nullptr || entry->ID != environment || !entry->isLocked) {
        return EnvironmentClick::Enter;
    }
    return environmentUnlockRoute(record.PlayerGold, entry->UnlockPrice) ==
                   SubMenuNames::ENV_UNLOCK_POPUP
               ? EnvironmentClick::ConfirmPurchase
               : EnvironmentClick::OutOfCash;
}

std::optional<std::string_view> environmentScene(int environment) {
    switch (environment) {
    case 1:
        return MConstants::Env_1;
    case 2:
        return MConstants::Env_2;
    case 3:
        return MConstants::Env_3;
    default:
        return std::nullopt;
    }
}

} // namespace tw::menus
