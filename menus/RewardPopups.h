#pragma once

#include "engine/core/Component.h"

namespace tw {

struct PlayerDataSerializeable;
namespace ui {
class Text;
}

// The congratulations pop-up after a completed free-gold video: each press of its collect button
// pays the reward.
class CongratsPopup : public Component {
    TW_COMPONENT(CongratsPopup)
public:
    static void describe(TypeBuilder<CongratsPopup>& t);

    int Reward = 50;
    Handle<ui::Text> requiredCoins;
    PlayerDataSerializeable* playerData = nullptr;

    void giveReward();

protected:
    void onEnable() override;
};

// The level-up pop-up: shows the rank about to be reached; collecting pays the reward and
// raises the rank by one.
class LevelUpMenuManager : public Component {
    TW_COMPONENT(LevelUpMenuManager)
public:
    static void describe(TypeBuilder<LevelUpMenuManager>& t);

    int Reward = 50;
    Handle<ui::Text> requiredCoins;
    Handle<ui::Text> rankText;
    PlayerDataSerializeable* playerData = nullptr;

    void giveReward();

protected:
    void onEnable() override;
};

// The two-step rating prompt: "do you enjoy the game?", then the request for a rating, which
// opens the store page; "never" stops the prompt for good.
class RateUIMenuManager : public Component {
    TW_COMPONENT(RateUIMenuManager)
public:
    static void describe(TypeBuilder<RateUIMenuManager>& t);

    Handle<SceneObject> UI1;
    Handle<SceneObject> UI2;

    void enjoyingGame();
    void closeRateUs();
    void RateUSURL();
    void NeverShoRateUS();

protected:
    void onEnable() override;
};

} // namespace tw
