/*
 * Slows and mutes the game when the panel becomes active, and undoes both on each of three ways
 * out: closing the panel, leaving for the menu scene, or loading the level scene again.
 */
#include "level/PauseMenuManager.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "level/HudMenuManager.h"
#include "level/SceneLoads.h"
#include "menus/MainMenuManager.h"
#include "services/AdsManager.h"
#include "services/AnalyticsEvents.h"
#include "services/AnalyticsScript.h"

namespace tw {

namespace {

void showLoading() {
    if (HudMenuManager* hud = HudMenuManager::instance.get(); hud != nullptr && hud->loading) {
        hud->loading->setActive(true);
    }
}

} // namespace

void PauseMenuManager::describe(TypeBuilder<PauseMenuManager>& t) {
    t.method("Resume", &PauseMenuManager::Resume)
        .method("Continue", &PauseMenuManager::Continue)
        .method("Retry", &PauseMenuManager::Retry);
}

// Runs when the panel's object is activated, so code that shows the panel needs no pause steps of
// its own.
void PauseMenuManager::onEnable() {
    time().setTimeScale(kPausedTimeScale);
    audio::AudioListener::setVolume(engine(), 0.0f);
}

void PauseMenuManager::Resume() {
    object().setActive(false);
    time().setTimeScale(1.0f);
    // Leaves the volume alone when the saved record has sound off, so that player stays muted.
    level::restoreVolume(engine());
    AnalyticsScript::send(analytics::PauseResume());
}

void PauseMenuManager::Continue() {
    showLoading();
    time().setTimeScale(1.0f);
    // A static flag outlives this scene's objects, so it is already set when the menu scene
    // starts.
    MainMenuManager::isGoToGrage = true;
    scenes().load("UIScene");
    level::restoreVolume(engine());
    if (AdsManager* ads = AdsManager::instance.get()) {
        ads->ShowVideosAd();
        ads->RemoveBanner();
    }
    AnalyticsScript::send(analytics::PauseExit());
}

void PauseMenuManager::Retry() {
    showLoading();
    time().setTimeScale(1.0f);
    level::restoreVolume(engine());
    level::loadLevelScene(engine());
    if (AdsManager* ads = AdsManager::instance.get()) {
        ads->RemoveBanner();
    }
    AnalyticsScript::send(analytics::PauseRetry());
}

} // namespace tw
