/*
 * Handles a coin pick-up in one trigger call: text, burst, gold, then the coin's own removal. The
 * managers are reached through their global instances and each is optional, so a scene lacking one
 * skips that part only.
 */
#include "world/CoinCollector.h"

#include "core/PlayerDataController.h"
#include "core/Saturating.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "level/LevelsManager.h"
#include "level/PlayerVehicleManager.h"

namespace tw {

void CoinCollector::describe(TypeBuilder<CoinCollector>& t) {
    // invoke() finds the method by this text, so the two names must stay the same.
    t.method("stopAnim", &CoinCollector::stopAnim);
}

std::int32_t CoinCollector::goldAfterCoin(std::int32_t gold) {
    return saturatingAdd(gold, kGoldPerCoin);
}

void CoinCollector::onTriggerEnter(Collider& other) {
    if (!other.object().compareTag("PlayerCollider")) {
        return;
    }
    if (const PlayerVehicleManager* vehicles = PlayerVehicleManager::instance.get()) {
        if (vehicles->AddCoinText) {
            vehicles->AddCoinText->setActive(true);
        }
    }
    if (const LevelsManager* levels = LevelsManager::instance.get(); levels && levels->coinAnim) {
        SceneObject& burst = *levels->coinAnim;
        // All coins share the burst, so it is moved here before it is switched on.
        burst.transform().setPositionAndRotation(transform().position() + Vec3(0, kBurstLift, 0),
                                                 transform().rotation());
        burst.setActive(true);
        // The chime starts again with every coin, also when the burst is still showing.
        if (auto* chime = burst.getComponent<audio::AudioSource>()) {
            chime->play();
        }
    }
    if (PlayerDataController* save = PlayerDataController::Instance.get()) {
        // Gold is kept the moment it is picked up, whatever becomes of the run.
        save->playerData.PlayerGold = goldAfterCoin(save->playerData.PlayerGold);
        save->Save();
    }
    object().setActive(false);
    // The coin is already inactive at this point, so hiding the burst relies on invoke() still
    // firing for an inactive object.
    invoke("stopAnim", kBurstSeconds);
}

void CoinCollector::stopAnim() {
    if (const LevelsManager* levels = LevelsManager::instance.get(); levels && levels->coinAnim) {
        levels->coinAnim->setActive(false);
    }
}

} // namespace tw
