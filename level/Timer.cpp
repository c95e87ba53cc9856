/*
 * Advances the run's clock on physics steps and mirrors it to a text label. start() primes the
 * label, then fixedUpdate() adds each step to time, derives tempTime from it and calls show(). On
 * a timed mission that reaches zero it writes the outcome flags in MConstants before asking the
 * HUD to end the run. getStars() rates the same time against the current level's limit.
 */
#include "level/Timer.h"

#include "core/MConstants.h"
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "level/HudMenuManager.h"
#include "level/Level.h"
#include "level/LevelsManager.h"
#include "level/TimeText.h"

#include <cmath>

namespace tw {

namespace {

float currentLimit() {
    const Level* level = LevelsManager::current();
    return level != nullptr ? level->time : 0.0f;
}

} // namespace

void Timer::describe(TypeBuilder<Timer>& t) {
    t.field("timerLabel", &Timer::timerLabel)
        .field("time", &Timer::time)
        .field("tempTime", &Timer::tempTime)
        .method("resetTime", &Timer::resetTime);
}

void Timer::awake() {
    Instance = this;
}

void Timer::start() {
    MConstants::isTimeOver = false;
    // The frame's own step, not zero: the clock shows the limit less one step before the start.
    time = engine().time().deltaTime();
    // Stays on the label until the run starts, in every mode; the first counted step of
    // fixedUpdate() replaces it.
    tempTime = currentLimit() - time;
    show();
}

void Timer::fixedUpdate() {
    if (!LevelsManager::instance) {
        return;
    }
    // While this holds, time stands still, so getStars() keeps rating the same value.
    if (MConstants::isGameOver || !MConstants::isGameStarted) {
        return;
    }
    time += engine().time().deltaTime();
    const Level* level = LevelsManager::current();
    if (level != nullptr && level->isTimedMission &&
        MConstants::CurrentGameMode == MConstants::GAME_MODES::LEVEL) {
        tempTime = level->time - time;
        if (tempTime <= 0.0f && level->isSurvivalMission) {
            tempTime = 0.0f;
            MConstants::isPlayerWin = true;
            if (HudMenuManager* hud = HudMenuManager::instance.get()) {
                hud->GameOver();
            }
        } else if (tempTime <= 0.0f) {
            tempTime = 0.0f;
            MConstants::isPlayerWin = false;
            MConstants::isTimeOver = true;
            if (HudMenuManager* hud = HudMenuManager::instance.get()) {
                hud->GameOver();
            }
        }
    } else {
        tempTime = time;
    }
    show();
}

// Leaves tempTime and the label alone; the next counted step brings them up to date.
void Timer::resetTime() {
    MConstants::isTimeOver = false;
    time = 0.0f;
}

int Timer::getStars() const {
    const float limit = currentLimit();
    // With a limit of 120 s, 80 s driven leaves 33% and 3 stars, 100 s leaves 16.7% and 2, 105 s
    // leaves 12.5% and 1. Without a level the limit is 0, the quotient is not a usable number,
    // both comparisons fail and the result is 1.
    const float percent = (limit - time) / limit * 100.0f;
    if (percent >= 30.0f) {
        return 3;
    }
    return percent >= 15.0f ? 2 : 1;
}

void Timer::show() {
    ui::Text* label = timerLabel.get();
    if (label == nullptr) {
        return;
    }
    // Formatting makes a string: only when the whole second shown changes, or the label was
    // given another text meanwhile.
    const float second = std::trunc(tempTime);
    // The initial NaN equals nothing, so the first call always writes the label.
    if (second == shownSecond_ && label->text == shown_) {
        return;
    }
    shownSecond_ = second;
    shown_ = level::clockText(tempTime);
    label->text = shown_;
}

} // namespace tw
