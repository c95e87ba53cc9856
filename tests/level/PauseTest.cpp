/*
 * Pauses a running level and checks that time and sound are held, then leaves the pause in one of
 * four ways and checks what each restores, reports and loads. Effects that must be immediate, such
 * as time scale, volume and the loading screen, are read before the next frame, and the scene
 * change after it. A separate test covers pausing while time is already slowed.
 */
#include "LevelTestScene.h"
#include "core/MConstants.h"
#include "core/PlayerDataController.h"
#include "engine/audio/AudioListener.h"
#include "level/HudMenuManager.h"
#include "level/LevelsManager.h"
#include "level/PauseMenuManager.h"
#include "level/PlayerVehicleManager.h"
#include "level/ReadyToGO.h"
#include "level/Timer.h"
#include "menus/MainMenuManager.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace tw {
namespace {

using test::RuleScene;

// The first three call a method of the pause menu; Key presses the pause key a second time and
// must act like Resume.
enum class WayOut { Resume, Continue, Retry, Key };

struct PauseCase {
    WayOut way;
    bool soundOn;
    const char* event;
    const char* sceneAfter; // the scene loaded after the frame, or empty when none is
};

void PrintTo(const PauseCase& c, std::ostream* os) {
    std::ostream& out = *os;
    out << c.event << (c.soundOn ? ", sound on" : ", sound off");
}

class PauseTest : public testing::TestWithParam<PauseCase> {
protected:
    void SetUp() override {
        test::resetGameState();
        MConstants::CurrentLevelNumber = 2;
    }
    void TearDown() override { test::resetGameState(); }
};

TEST_P(PauseTest, HoldsTimeAndSoundUntilEveryWayOutRestoresThem) {
    const PauseCase& c = GetParam();
    RuleScene scene(test::levels(3), [&](PlayerDataSerializeable& r) {
        r.isSoundOn = c.soundOn;
        r.LastUnlockedLevel = 3;
    });
    Engine& engine = scene.engine();
    // Starting from full volume makes the later silence the work of the pause. With sound off, the
    // volume must stay 0 after leaving, so it has to follow the saved setting and not this earlier
    // value.
    audio::AudioListener::setVolume(engine, 1.0f);
    scene.harness().step();
    scene.find("HUD")->getComponent<ReadyToGO>()->StartGame();
    scene.harness().runFor(1.0);
    scene.harness().tapKey("p");
    // The panel and its menu belong to the loaded scene, so they are used only before the final
    // step, which may replace that scene.
    SceneObject* panel = PlayerVehicleManager::instance->PauseMenu.get();
    ASSERT_TRUE(panel->activeSelf());
    EXPECT_FLOAT_EQ(engine.time().timeScale(), PauseMenuManager::kPausedTimeScale);
    EXPECT_FLOAT_EQ(audio::AudioListener::volume(engine), 0.0f);
    // Ten seconds of real time move the clock by a hundredth of a second at most.
    const float before = Timer::Instance->time;
    scene.harness().runFor(10.0);
    EXPECT_NEAR(Timer::Instance->time, before, 0.021f);

    auto* menu = panel->getComponent<PauseMenuManager>();
    switch (c.way) {
    case WayOut::Resume:
        menu->Resume();
        break;
    case WayOut::Continue:
        menu->Continue();
        break;
    case WayOut::Retry:
        menu->Retry();
        break;
    case WayOut::Key:
        scene.harness().tapKey("p");
        break;
    }
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(audio::AudioListener::volume(engine), c.soundOn ? 1.0f : 0.0f);
    const std::vector<std::string> events = test::eventNames(engine);
    // Other events may have been sent earlier, so the expected one may stand anywhere in the list.
    EXPECT_NE(std::find(events.begin(), events.end(), c.event), events.end()) << c.event;
    // An empty name marks the ways that stay in the level. Converting to std::string compares the
    // text, where comparing the raw pointers would not.
    const bool leaves = std::string(c.sceneAfter) != "";
    if (leaves) {
        EXPECT_TRUE(HudMenuManager::instance->loading->activeSelf());
    } else {
        EXPECT_FALSE(panel->activeSelf());
    }
    // Only Continue may set this flag; it is the way that ends in the menu scene.
    EXPECT_EQ(MainMenuManager::isGoToGrage, c.way == WayOut::Continue);
    // The new scene becomes active during this frame, so its name cannot be checked any earlier.
    scene.harness().step();
    if (leaves) {
        EXPECT_EQ(engine.scenes().activeName(), c.sceneAfter);
    }
    // The same level again, with the progress unchanged.
    EXPECT_EQ(MConstants::CurrentLevelNumber, 2);
    EXPECT_EQ(PlayerDataController::Instance->playerData.LastUnlockedLevel, 3);
}

INSTANTIATE_TEST_SUITE_P(
    WaysOut, PauseTest,
    testing::Values(PauseCase{WayOut::Resume, true, "PauseResume", ""},
                    PauseCase{WayOut::Resume, false, "PauseResume", ""},
                    PauseCase{WayOut::Key, true, "PauseResume", ""},
                    PauseCase{WayOut::Continue, true, "PauseExit", "UIScene"},
                    PauseCase{WayOut::Continue, false, "PauseExit", "UIScene"},
                    PauseCase{WayOut::Retry, true, "PauseRetry", "DodoDerudi_Env_Final"},
                    PauseCase{WayOut::Retry, false, "PauseRetry", "DodoDerudi_Env_Final"}));

// There is no fixture here, so the test resets the process-wide values itself at both ends.
TEST(PauseSlowMotionTest, ResumingDuringASlowMotionCrashGoesBackToFullSpeed) {
    test::resetGameState();
    MConstants::CurrentLevelNumber = 1;
    RuleScene scene(test::levels(1));
    scene.harness().step();
    // Time already runs at half speed when the pause begins. Resume must give 1.0, not return to
    // the 0.5 that was in force.
    scene.engine().time().setTimeScale(0.5f);
    PlayerVehicleManager::instance->PauseGame();
    PlayerVehicleManager::instance->PauseMenu->getComponent<PauseMenuManager>()->Resume();
    EXPECT_FLOAT_EQ(scene.engine().time().timeScale(), 1.0f);
    test::resetGameState();
}

} // namespace
} // namespace tw
