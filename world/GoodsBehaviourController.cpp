/*
 * Switches on one cargo model on the player's vehicle, picked by goods type number. The level's
 * start and ShowGoods both read the current level and end in show, which checks the number before
 * using it as an index. Without a current level neither does anything.
 */
#include "world/GoodsBehaviourController.h"

#include "core/MConstants.h"
#include "engine/core/Engine.h"
#include "level/Level.h"
#include "level/LevelsManager.h"
#include "world/rules/MissionRules.h"

#include <string>

namespace tw {

void GoodsBehaviourController::describe(TypeBuilder<GoodsBehaviourController>& t) {
    t.field("GoodsItemList", &GoodsBehaviourController::GoodsItemList)
        .method("ShowGoods", &GoodsBehaviourController::ShowGoods);
}

void GoodsBehaviourController::start() {
    const Level* level = LevelsManager::current();
    if (level == nullptr) {
        return;
    }
    // An empty result means the run starts without visible cargo, which is normal and logs
    // nothing.
    if (const auto shown = world::rules::cargoAtStart(MConstants::CurrentGameMode,
                                                      level->isPickUpLevel, level->goodType)) {
        show(*shown);
    }
}

void GoodsBehaviourController::ShowGoods() {
    if (const Level* level = LevelsManager::current()) {
        show(static_cast<int>(level->goodType));
    }
}

void GoodsBehaviourController::show(int goodsType) {
    // With three models, types 0 to 2 are valid; -1, 3 and an empty slot all end in the same
    // warning.
    if (goodsType < 0 || static_cast<std::size_t>(goodsType) >= GoodsItemList.size() ||
        !GoodsItemList[static_cast<std::size_t>(goodsType)]) {
        log().warning(object().path() + ": no cargo model for goods type " +
                      std::to_string(goodsType));
        return;
    }
    GoodsItemList[static_cast<std::size_t>(goodsType)]->setActive(true);
}

} // namespace tw
