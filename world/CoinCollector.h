#pragma once

#include "engine/core/Component.h"

#include <cstdint>

namespace tw {

// A coin of the free mode: when the player's vehicle drives through it, it pays 10 gold (saved at
// once, when there is a save controller), plays the level's one coin burst and its chime at its
// place, shows the coin-gain text and disappears. The burst is hidden again a second later.
class CoinCollector : public Component {
    TW_COMPONENT(CoinCollector)
public:
    static void describe(TypeBuilder<CoinCollector>& t);

    static constexpr int kGoldPerCoin = 10;
    static constexpr float kBurstSeconds = 1.0f;
    static constexpr float kBurstLift = 1.0f;

    // The gold after one coin: 10 more, held at the largest number the record can keep.
    static std::int32_t goldAfterCoin(std::int32_t gold);

    // Hides the coin burst; called by name a second after a pick-up.
    void stopAnim();

protected:
    void onTriggerEnter(Collider& other) override;
};

} // namespace tw
