#pragma once

#include "engine/analytics/Analytics.h"

#include <optional>
#include <string_view>

namespace tw {

// An analytics event as the game sends it: a name and its parameters, every value a text.
struct GameEvent {
    std::string_view name;
    AnalyticsParams params;
};

// Every event the game sends, in one place. Names and keys are spelled as the reports that read
// them expect, oddities included ("Positon", the lower-case "position", "Enviroment"); numbers go
// as plain decimal text.
namespace analytics {

GameEvent MainMenuPlay();
GameEvent VehicleMenuPlay();
GameEvent FB();
GameEvent Leaderboard();
GameEvent FreeGold();
GameEvent PromoClicked();
GameEvent ShowRewardedAdd();
// `carId` is the selected vehicle's record ID.
GameEvent Unlock(int carId);
GameEvent Upgrade(int carId);
GameEvent SelectMode(int gameMode);
// Environment numbers count from 1.
GameEvent SelectEnviroment(int environment);
GameEvent UnlockEnviroment(int environment);
GameEvent level_start(int level);
GameEvent level_complete(int level);
GameEvent level_fail(int level);
GameEvent GameOverExit();
GameEvent PauseResume();
GameEvent PauseExit();
GameEvent PauseRetry();
// Steering modes 0 "Buttons", 1 "Tilt", 2 "Steering"; any other index sends nothing.
std::optional<GameEvent> ChangeController(int controllerIndex);

} // namespace analytics

} // namespace tw
