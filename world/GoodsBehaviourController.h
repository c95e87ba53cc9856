#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace tw {

// On the player's vehicle: the cargo it carries. A delivery level starts with its cargo shown;
// a pick-up zone shows it once the cargo is loaded or the soldiers have boarded.
class GoodsBehaviourController : public Component {
    TW_COMPONENT(GoodsBehaviourController)
public:
    static void describe(TypeBuilder<GoodsBehaviourController>& t);

    // One cargo model per goods type, indexed by its number; all inactive in the scene data.
    std::vector<Handle<SceneObject>> GoodsItemList;

    // Shows the cargo of the current level's goods type, whatever the mode.
    void ShowGoods();

protected:
    void start() override;

private:
    void show(int goodsType);
};

} // namespace tw
