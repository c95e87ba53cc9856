/*
 * Builds analytics events as plain values: a fixed name with either no parameter or exactly one.
 * The number events go through withNumber, which turns the int into text and hands it to
 * withValue. Nothing is sent here; the caller passes the result on, as PromoClickController does
 * with PromoClicked.
 */
#include "services/AnalyticsEvents.h"

#include <array>
#include <string>

namespace tw::analytics {

namespace {

// The name is kept as a view, so its text must outlive the event; the string literals used in this
// file do.
GameEvent plain(std::string_view name) {
    return {name, {}};
}

// The key is copied into a string of its own, so unlike the name it need not outlive the call.
GameEvent withValue(std::string_view name, std::string_view key, std::string value) {
    return {name, {{std::string(key), std::move(value)}}};
}

GameEvent withNumber(std::string_view name, std::string_view key, int value) {
    return withValue(name, key, std::to_string(value));
}

} // namespace

GameEvent MainMenuPlay() {
    return plain("MainMenuPlay");
}
GameEvent VehicleMenuPlay() {
    return plain("VehicleMenuPlay");
}
GameEvent FB() {
    return plain("FB");
}
GameEvent Leaderboard() {
    return plain("Leaderboard");
}
GameEvent FreeGold() {
    return withValue("FreeGold", "position", "MainMenu");
}
GameEvent PromoClicked() {
    return plain("PromoClicked");
}
GameEvent ShowRewardedAdd() {
    return withValue("ShowRewardedAdd", "Positon", "Garage");
}
GameEvent Unlock(int carId) {
    return withNumber("Unlock", "CarId", carId);
}
GameEvent Upgrade(int carId) {
    return withNumber("Upgrade", "CarId", carId);
}
GameEvent SelectMode(int gameMode) {
    return withNumber("SelectMode", "GameMode", gameMode);
}
// The number is reported as given, so a caller holding an index from 0 must add 1 first.
GameEvent SelectEnviroment(int environment) {
    return withNumber("SelectEnviroment", "Enviroment", environment);
}
GameEvent UnlockEnviroment(int environment) {
    return withNumber("UnlockEnviroment", "Enviroment", environment);
}
GameEvent level_start(int level) {
    return withNumber("level_start", "level_index", level);
}
GameEvent level_complete(int level) {
    return withNumber("level_complete", "level_index", level);
}
GameEvent level_fail(int level) {
    return withNumber("level_fail", "level_index", level);
}
GameEvent GameOverExit() {
    return plain("GameOverExit");
}
GameEvent PauseResume() {
    return plain("PauseResume");
}
GameEvent PauseExit() {
    return plain("PauseExit");
}
GameEvent PauseRetry() {
    return plain("PauseRetry");
}

std::optional<GameEvent> ChangeController(int controllerIndex) {
    // The position in the array is the controller index, so reordering the names changes what each
    // mode is reported as.
    static constexpr std::array<std::string_view, 3> kModes = {"Buttons", "Tilt", "Steering"};
    // The negative test has to precede the cast below, which would turn -1 into a huge index.
    // Index 1 gives "Tilt"; index 3 gives no event.
    if (controllerIndex < 0 || controllerIndex >= static_cast<int>(kModes.size())) {
        return std::nullopt;
    }
    return withValue("ChangeController", "ControllerType",
                     std::string(kModes[static_cast<std::size_t>(controllerIndex)]));
}

} // namespace tw::analytics
