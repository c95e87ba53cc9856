/*
 * Runs the hand-over from mission panel to driving. Starting the component holds the controls off
 * and resets the shared step counter; StartGame then marks the run as started and enters Counter
 * through readyToGo. Counter and waitForNextStep call each other, one step per wait, until the
 * counter reaches kLastStep and the controls come back.
 */
#include "level/ReadyToGO.h"

#include "core/MConstants.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "kits/vehicle/TouchButtons.h"
#include "level/Level.h"
#include "level/LevelsManager.h"

namespace tw {

namespace {

void setActive(const Handle<SceneObject>& object, bool active) {
    if (object) {
        object->setActive(active);
    }
}

} // namespace

void ReadyToGO::describe(TypeBuilder<ReadyToGO>& t) {
    t.field("TextArray", &ReadyToGO::TextArray)
        .field("blackImage", &ReadyToGO::blackImage)
        .field("rcMobileButton", &ReadyToGO::rcMobileButton)
        .field("MissionInfo", &ReadyToGO::MissionInfo)
        .field("beepSound", &ReadyToGO::beepSound)
        .method("StartGame", &ReadyToGO::StartGame)
        .method("readyToGo", &ReadyToGO::readyToGo)
        .method("Counter", &ReadyToGO::Counter);
}

void ReadyToGO::start() {
    // The counter is static, so a value from an earlier run would otherwise carry over. Left at 5,
    // the first Counter call hands over at once, with one beep and no wait.
    count = kStartCount;
    MConstants::isGameStarted = false;
    setActive(MissionInfo, true);
    if (kits::TouchButtons* buttons = rcMobileButton.get()) {
        buttons->DisableControls();
        buttons->setEnabled(false);
    }
}

void ReadyToGO::StartGame() {
    MConstants::isGameStarted = true;
    setActive(MissionInfo, false);
    readyToGo();
}

void ReadyToGO::readyToGo() {
    setActive(blackImage, true);
    Counter();
}

void ReadyToGO::Counter() {
    if (audio::AudioSource* beep = beepSound.get()) {
        beep->play();
    }
    // From a count of 2, entries 2 and 3 are shown for two seconds each, then the third call finds
    // 4 and hands over.
    if (count >= kLastStep) {
        for (const Handle<SceneObject>& text : TextArray) {
            setActive(text, false);
        }
        if (kits::TouchButtons* buttons = rcMobileButton.get()) {
            buttons->setEnabled(true);
            buttons->EnableControls();
        }
        setActive(blackImage, false);
        return;
    }
    // Off and on again restarts the flash.
    setActive(blackImage, false);
    setActive(blackImage, true);
    for (const Handle<SceneObject>& text : TextArray) {
        setActive(text, false);
    }
    if (count >= 0 && static_cast<std::size_t>(count) < TextArray.size()) {
        setActive(TextArray[static_cast<std::size_t>(count)], true);
    }
    ++count;
    // The camera gets the count already advanced: while entry 2 shows, it is called with 3.
    if (Level* level = LevelsManager::current()) {
        level->ActiveCamera(count);
    }
    startRoutine(waitForNextStep());
}

Routine ReadyToGO::waitForNextStep() {
    // Real time: the countdown keeps its pace whatever the time scale.
    co_await waitRealSeconds(kStepSeconds);
    Counter();
}

} // namespace tw
