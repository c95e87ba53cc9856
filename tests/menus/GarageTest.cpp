/*
 * Runs the garages and the orbit camera as components in a live scene, stepping time so that
 * animations, pauses and damping really pass. The fixtures that build their own objects keep them
 * inactive until the fields are filled, and activating them is what opens the garage or starts the
 * camera. Tests change record() before that point, call the button handlers directly and compare
 * the record in memory with saved(), the labels, the menus on screen and the reported events. The
 * last fixture instead presses buttons on the game's own garage panel.
 */
#include "MenuScene.h"
#include "engine/render/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menus/CarUnlockPopupMenu.h"
#include "menus/MainMenuManager.h"
#include "menus/OrbitCameraMenu.h"
#include "menus/OutOfCashMenu.h"
#include "menus/VehicleMenuManager.h"
#include "menus/VehicleMenuManagerOffRoad.h"
#include "services/AdsManager.h"

#include <gmock/gmock.h>

namespace tw::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The menu scene with a garage built beside it: five display models, each with an animator,
// the buttons, price labels and two-entry bars, and an exit point 10 units away.
class Garage : public MenuScene {
protected:
    // The menu scene has to be open first, because MainMenuManager::Instance is read further down.
    // The panel stays inactive until enter(), so a test can still change the player record before
    // the garage reads it.
    void SetUp() override {
        open();
        SceneObject& panel = h.create("TestGarage");
        panel.setActive(false);
        garage = &panel.addComponent<VehicleMenuManager>();
        SceneObject& exit = h.create("Exit", &panel);
        exit.transform().setPosition(Vec3(10.0f, 0.0f, 0.0f));
        // The exit lies on the x axis, so a model's drive can be followed by its x position alone.
        garage->target = exit;
        garage->speed = 20.0f;
        garage->menuManger = MainMenuManager::Instance;
        // Added in vehicle order: vehicle 1 is at index 0, which model() relies on. Models start
        // hidden and their animators disabled, so whatever is visible or running later was
        // switched on by the garage.
        for (int car = 1; car <= 5; ++car) {
            SceneObject& model = h.create("Car" + std::to_string(car));
            model.setActive(false);
            model.addComponent<Animator>().setEnabled(false);
            garage->GarageCars.emplace_back(model);
        }
        garage->BuyButton = h.create("Buy", &panel);
        garage->UpgradeButton = h.create("Upgrade", &panel);
        garage->FullyUpgradedButton = h.create("Full", &panel);
        garage->carLock = h.create("Lock", &panel);
        garage->BuyPrice = h.add<ui::Text>("BuyPrice", &panel);
        garage->UpgradePrice = h.add<ui::Text>("UpgradePrice", &panel);
        // Iterates over the addresses of the four vectors, so the images land in the garage's own
        // members and not in copies.
        for (auto* bars :
             {&garage->SpeedBars, &garage->AccBars, &garage->CtrlBars, &garage->N2oBars}) {
            // Both entries are needed: entry 0 shows the stat after the next upgrade and entry 1
            // the present stat.
            for (int i = 0; i < 2; ++i) {
                bars->emplace_back(h.add<ui::Image>("Bar", &panel));
            }
        }
    }
    // Opens the garage by activating its panel. Changes to the record that should affect what it
    // opens on belong before this call.
    void enter() { garage->object().setActive(true); }
    // Takes a vehicle number from 1, not an index; 0 would reach in front of the vector.
    SceneObject& model(int car) { return *garage->GarageCars[car - 1]; }
    bool animating(int car) { return model(car).getComponent<Animator>()->enabled(); }
    // Buy, upgrade, fully upgraded, lock.
    std::vector<bool> buttons() {
        // activeSelf is each object's own switch and does not depend on whether its parent panel
        // is active.
        return {garage->BuyButton->activeSelf(), garage->UpgradeButton->activeSelf(),
                garage->FullyUpgradedButton->activeSelf(), garage->carLock->activeSelf()};
    }
    float fill(const std::vector<Handle<ui::Image>>& bars, int entry) {
        return bars[entry]->fillAmount();
    }
    std::string label(const Handle<ui::Text>& text) { return text->text; }

    VehicleMenuManager* garage = nullptr;
};

TEST_F(Garage, OpensOnTheSelectedVehicleWithItsAnimatorRunning) {
    // Set before enter(), since the garage picks its vehicle when it opens.
    record().CurrentSelectedVehicle = 3;
    enter();
    EXPECT_EQ(garage->currentCar, 3);
    EXPECT_TRUE(model(3).activeSelf());
    EXPECT_TRUE(animating(3));
    EXPECT_FALSE(model(1).activeSelf());
    // The model truck is locked: buy and lock sign, both prices shown.
    EXPECT_EQ(buttons(), (std::vector<bool>{true, false, false, true}));
    EXPECT_EQ(label(garage->BuyPrice), "700");
    // The upgrade price is filled in although the upgrade button itself is hidden for a locked
    // vehicle.
    EXPECT_EQ(label(garage->UpgradePrice), "800");
}

TEST_F(Garage, BarsShowTheStatAndTheNextUpgrade) {
    // 110 against a full bar of 220 gives 0.5, and the next upgrade 121 / 220 = 0.55. The nitro
    // value of 150 lies beyond its bar's maximum and is held at 1.
    record().vehicle(1)->Speed = 110.0f;
    record().vehicle(1)->N2O = 150.0f;
    enter();
    EXPECT_FLOAT_EQ(fill(garage->SpeedBars, 1), 0.5f);
    EXPECT_FLOAT_EQ(fill(garage->SpeedBars, 0), 0.55f);
    EXPECT_FLOAT_EQ(fill(garage->AccBars, 1), 15.0f / 50.0f);
    EXPECT_FLOAT_EQ(fill(garage->CtrlBars, 0), 38.5f / 100.0f);
    EXPECT_FLOAT_EQ(fill(garage->N2oBars, 1), 1.0f);
}

// Starting at vehicle 1, the step back wraps to 5. The presses at 0 and 1.4 seconds are dropped
// and the one at 1.6 goes through and wraps to 1. The dropped press at 1.4 does not restart the
// pause, or the one 0.2 seconds later would fail too.
TEST_F(Garage, BrowsingWrapsAndIgnoresPressesWithinOneAndAHalfSeconds) {
    enter();
    garage->loadPreviousCar();
    EXPECT_EQ(record().CurrentSelectedVehicle, 5);
    // The vehicle being left is kept apart from the selection, because its model is still on its
    // way out.
    EXPECT_EQ(garage->previousCar, 1);
    // The labels switch at once, while the models change over.
    EXPECT_EQ(label(garage->BuyPrice), "2000");
    garage->loadNextCar();
    EXPECT_EQ(record().CurrentSelectedVehicle, 5);
    h.runFor(1.4);
    garage->loadNextCar();
    EXPECT_EQ(record().CurrentSelectedVehicle, 5);
    h.runFor(0.2);
    garage->loadNextCar();
    EXPECT_EQ(record().CurrentSelectedVehicle, 1);
    // Browsing is not saved.
    EXPECT_EQ(saved().CurrentSelectedVehicle, 1);
}

// The change-over takes several frames. After one, the old model is under way and the new one is
// still hidden; after a further second the old one has been parked and hidden and the new one is
// shown with its animator running. The labels do not wait for this.
TEST_F(Garage, TheOutgoingModelDrivesToTheExitThenParksAndTheNextOneShows) {
    enter();
    garage->loadNextCar();
    h.step(1);
    EXPECT_TRUE(garage->move);
    EXPECT_GT(model(1).transform().position().x, 0.0f);
    EXPECT_FALSE(model(2).activeSelf());
    h.runFor(1.0);
    EXPECT_FALSE(garage->move);
    EXPECT_TRUE(garage->isReset);
    EXPECT_FALSE(model(1).activeSelf());
    // The parking place is not the exit: the model is moved on once it has arrived and been
    // hidden.
    EXPECT_EQ(model(1).transform().position(), VehicleMenuManager::kParking);
    EXPECT_TRUE(model(2).activeSelf());
    EXPECT_TRUE(animating(2));
}

// Closing the panel cuts off any drive, so the model is put straight at the exit, with x at 10,
// and hidden rather than left in view.
TEST_F(Garage, LeavingPutsTheModelAtTheExitAndHidesIt) {
    enter();
    garage->object().setActive(false);
    EXPECT_FALSE(model(1).activeSelf());
    EXPECT_EQ(model(1).transform().position(), Vec3(10.0f, 0.0f, 0.0f));
}

// Vehicle 2 costs 400, so 1000 gold becomes 600. The purchase reaches the saved file, the top bar
// and the buttons within the same call, without a frame being stepped.
TEST_F(Garage, BuyingSpendsTheGoldOnceSavesAndReports) {
    record().PlayerGold = 1000;
    record().CurrentSelectedVehicle = 2;
    enter();
    garage->Unlock();
    EXPECT_EQ(record().PlayerGold, 600);
    EXPECT_FALSE(saved().vehicle(2)->isLocked);
    EXPECT_EQ(saved().PlayerGold, 600);
    EXPECT_EQ(text("MenuCanvas/TopBar/Gold/Value"), "600");
    EXPECT_EQ(buttons(), (std::vector<bool>{false, true, false, false}));
    // The confirm pressed again: nothing more is spent or reported.
    garage->Unlock();
    EXPECT_EQ(record().PlayerGold, 600);
    // ElementsAre matches the whole list, so a second event from the repeated confirm would fail
    // here.
    EXPECT_THAT(events(), ElementsAre("Unlock CarId=2"));
    EXPECT_EQ(saved().LastUnlockedVehicle, 1);
}

// The shortfall is 3000 - 1200 = 1800. The pop-up opens over the main menu rather than replacing
// it, and no event is reported for a purchase that did not happen.
TEST_F(Garage, AConfirmWithoutEnoughGoldOpensTheShortfallAndSpendsNothing) {
    record().PlayerGold = 1200;
    record().vehicle(4)->UnlockPrice = 3000;
    record().CurrentSelectedVehicle = 4;
    enter();
    garage->Unlock();
    EXPECT_EQ(record().PlayerGold, 1200);
    EXPECT_TRUE(record().vehicle(4)->isLocked);
    EXPECT_THAT(onScreen(), ElementsAre("MAIN_MENU", "OUT_OF_CASH"));
    EXPECT_EQ(text("MenuCanvas/PopUps/OutOfCash/Box/Needed/Value"), "1800");
    EXPECT_EQ(text("MenuCanvas/PopUps/OutOfCash/Box/Held/Value"), "1200");
    EXPECT_THAT(events(), IsEmpty());
}

// Starting at level 3 puts the fifth level two presses away. Each costs 300, taking 10000 to 9700
// and 9400, while the speed compounds from 100 to 110 and 121.
TEST_F(Garage, UpgradesCompoundCostTheSameAndStopAtTheFifth) {
    record().PlayerCash = 10000;
    record().vehicle(1)->Speed = 100.0f;
    record().vehicle(1)->UpgradeLevel = 3;
    enter();
    garage->upgrade();
    EXPECT_EQ(record().vehicle(1)->Speed, 110.0f);
    EXPECT_EQ(record().PlayerCash, 9700);
    // Level 4 still offers an upgrade; the button gives way to the fully upgraded sign at level 5.
    EXPECT_EQ(buttons(), (std::vector<bool>{false, true, false, false}));
    garage->upgrade();
    EXPECT_EQ(record().vehicle(1)->Speed, 121.0f);
    EXPECT_EQ(record().PlayerCash, 9400);
    EXPECT_EQ(buttons(), (std::vector<bool>{false, false, true, false}));
    // Read from the saved file, so the upgrade is already written by the time the press returns.
    EXPECT_TRUE(saved().vehicle(1)->isFullyUpgraded);
    EXPECT_EQ(saved().vehicle(1)->Speed, 121.0f);
    EXPECT_EQ(text("MenuCanvas/TopBar/Cash/Value"), "9400");
    // Fully upgraded: a further press does nothing.
    garage->upgrade();
    EXPECT_EQ(record().PlayerCash, 9400);
    EXPECT_EQ(record().vehicle(1)->UpgradeLevel, 5);
    // Two events for three presses: the refused one reports nothing.
    EXPECT_THAT(events(), ElementsAre("Upgrade CarId=1", "Upgrade CarId=1"));
}

// An upgrade costs 300, so with 120 in cash the pop-up asks for 180. The same pop-up serves both
// currencies and has to be filled anew at each opening.
TEST_F(Garage, AnUpgradeWithoutEnoughCashShowsTheCashItLacks) {
    record().PlayerCash = 120;
    enter();
    garage->upgrade();
    EXPECT_EQ(record().PlayerCash, 120);
    EXPECT_EQ(record().vehicle(1)->UpgradeLevel, 0);
    EXPECT_TRUE(showing(SubMenuNames::OUT_OF_CASH));
    EXPECT_EQ(text("MenuCanvas/PopUps/OutOfCash/Box/Needed/Value"), "180");
    EXPECT_EQ(text("MenuCanvas/PopUps/OutOfCash/Box/Held/Value"), "120");
    // The routing of the upgrade button does the same; a later opening shows gold again.
    MainMenuManager::Instance->CloseSubMenu();
    MainMenuManager::Instance->openCarUpGradePopup();
    EXPECT_EQ(text("MenuCanvas/PopUps/OutOfCash/Box/Needed/Value"), "180");
    MainMenuManager::Instance->CloseSubMenu();
    // Vehicle 2 costs 400 gold against the 200 held, so both figures are 200. Amounts left over
    // from the cash opening would read 180 and 120.
    record().CurrentSelectedVehicle = 2;
    MainMenuManager::Instance->openCarUnlockPopup();
    EXPECT_EQ(text("MenuCanvas/PopUps/OutOfCash/Box/Needed/Value"), "200");
    EXPECT_EQ(text("MenuCanvas/PopUps/OutOfCash/Box/Held/Value"), "200");
}

TEST_F(Garage, TheVideoButtonAsksForFreeGoldAndReports) {
    // The flag is static and outlives a single test, so it is set here to make sure that the
    // button is what clears it.
    AdsManager::isUnLockLevel = true;
    enter();
    garage->ShowRewardedAdd();
    EXPECT_FALSE(AdsManager::isUnLockLevel);
    EXPECT_THAT(events(), ElementsAre("ShowRewardedAdd Positon=Garage"));
    // 200 is the gold the record starts with: asking for the video does not credit anything by
    // itself.
    EXPECT_EQ(record().PlayerGold, 200);
}

TEST_F(Garage, TheConfirmationPopUpShowsThePurchaseOrTheUpgradePrice) {
    record().CurrentSelectedVehicle = 2;
    // One new pop-up per kind. isUpgrade and the label are set while it is inactive, because
    // activating it is what fills in the price: 400 to buy vehicle 2, 500 to upgrade it.
    for (const bool isUpgrade : {false, true}) {
        SceneObject& popUp = h.create("PopUp");
        popUp.setActive(false);
        auto& price = popUp.addComponent<CarUnlockPopupMenu>();
        price.isUpgrade = isUpgrade;
        price.requiredCoins = h.add<ui::Text>("Price", &popUp);
        popUp.setActive(true);
        EXPECT_EQ(price.requiredCoins->text, isUpgrade ? "500" : "400");
    }
}

// The off-road garage over seven models.
class OffRoadGarage : public MenuScene {
protected:
    void SetUp() override {
        open();
        // The record comes with five vehicles; 6 and 7 are added, locked, so that the seven models
        // all have an entry to go with them.
        for (int id = 6; id <= 7; ++id) {
            PlayerCar extra;
            extra.ID = id;
            extra.isLocked = true;
            record().CarsList->add(extra);
        }
        SceneObject& panel = h.create("TestGarage");
        panel.setActive(false);
        garage = &panel.addComponent<VehicleMenuManagerOffRoad>();
        garage->menuManger = MainMenuManager::Instance;
        // No animators, exit point or bars are set up here, because this garage swaps its models
        // without a drive.
        for (int car = 1; car <= 7; ++car) {
            SceneObject& m = h.create("Car" + std::to_string(car));
            m.setActive(false);
            garage->GarageCars.emplace_back(m);
        }
        garage->BuyButton = h.create("Buy", &panel);
        garage->carLock = h.create("Lock", &panel);
        garage->BuyPrice = h.add<ui::Text>("BuyPrice", &panel);
    }
    void enter() { garage->object().setActive(true); }
    SceneObject& model(int car) { return *garage->GarageCars[car - 1]; }

    VehicleMenuManagerOffRoad* garage = nullptr;
};

// The limit comes from the number of models once the garage opens, so stepping back from 1 leads
// to 7. Both models have switched by the time the call returns.
TEST_F(OffRoadGarage, WrapsOverTheModelCount) {
    enter();
    EXPECT_EQ(garage->maxCars, 7);
    garage->loadPreviousCar();
    EXPECT_EQ(record().CurrentSelectedVehicle, 7);
    EXPECT_FALSE(model(1).activeSelf());
    EXPECT_TRUE(model(7).activeSelf());
    // Long enough to get past the pause between presses; without it the next call would be
    // ignored.
    h.runFor(0.3);
    garage->loadNextCar();
    EXPECT_EQ(record().CurrentSelectedVehicle, 1);
}

// Times count from the last accepted press. After a step forward, 0.2 seconds is too early and
// 0.26 is enough; after a step back, 0.14 is too early and 0.14 + 0.08 = 0.22 is enough.
TEST_F(OffRoadGarage, PressesWithinThePauseAreIgnored) {
    enter();
    garage->loadNextCar();
    h.runFor(0.2);
    garage->loadNextCar();
    EXPECT_EQ(garage->currentCar, 2);
    h.runFor(0.06);
    garage->loadPreviousCar();
    EXPECT_EQ(garage->currentCar, 1);
    h.runFor(0.14);
    garage->loadNextCar();
    EXPECT_EQ(garage->currentCar, 1);
    h.runFor(0.08);
    garage->loadNextCar();
    EXPECT_EQ(garage->currentCar, 2);
}

// Vehicle 5 is locked, so opening falls back to 2 and writes that into the selection as well.
TEST_F(OffRoadGarage, OpensOnTheLastUnlockedVehicleWhenTheSelectedIsLocked) {
    record().vehicle(2)->isLocked = false;
    record().LastUnlockedVehicle = 2;
    record().CurrentSelectedVehicle = 5;
    enter();
    EXPECT_EQ(garage->currentCar, 2);
    EXPECT_EQ(record().CurrentSelectedVehicle, 2);
    EXPECT_TRUE(model(2).activeSelf());
    EXPECT_FALSE(garage->BuyButton->activeSelf());
    // Shown locked vehicles leave the last unlocked one; shown unlocked ones become it.
    garage->loadNextCar();
    // Now on vehicle 3, which is locked and costs 700. Two steps back pass 2 and end on 1, both
    // unlocked, so 1 becomes the last unlocked vehicle.
    EXPECT_EQ(record().LastUnlockedVehicle, 2);
    EXPECT_TRUE(garage->BuyButton->activeSelf());
    EXPECT_EQ(garage->BuyPrice->text, "700");
    h.runFor(0.3);
    garage->loadPreviousCar();
    h.runFor(0.3);
    garage->loadPreviousCar();
    EXPECT_EQ(record().LastUnlockedVehicle, 1);
}

// Going back and forth shows model 2 three times and model 1 four times. If each showing added the
// lift, they would stand at 0.6 and 0.8 instead of 0.2.
TEST_F(OffRoadGarage, AModelIsLiftedToItsDisplayHeightOnlyOnce) {
    enter();
    for (int i = 0; i < 3; ++i) {
        garage->loadNextCar();
        h.runFor(0.3);
        garage->loadPreviousCar();
        h.runFor(0.3);
    }
    EXPECT_FLOAT_EQ(model(2).transform().position().y, 0.2f);
    EXPECT_FLOAT_EQ(model(1).transform().position().y, 0.2f);
}

// 500 - 400 leaves 100 gold. Unlock writes the file before it notes the vehicle as the last
// unlocked one, so the record already says 2 while the file still says 1.
TEST_F(OffRoadGarage, BuyingSpendsOnceAndTheNewLastUnlockedWaitsForTheNextSave) {
    record().PlayerGold = 500;
    enter();
    garage->loadNextCar();
    garage->Unlock();
    EXPECT_EQ(record().PlayerGold, 100);
    EXPECT_FALSE(saved().vehicle(2)->isLocked);
    EXPECT_EQ(record().LastUnlockedVehicle, 2);
    EXPECT_EQ(saved().LastUnlockedVehicle, 1);
    garage->Unlock();
    EXPECT_EQ(record().PlayerGold, 100);
    EXPECT_THAT(events(), ElementsAre("Unlock CarId=2"));
}

// The orbit camera with its defaults around a target at the origin.
class OrbitCamera : public MenuScene {
protected:
    // Needs no menu scene, so open() is not called. The target is set before activation, and one
    // frame runs so that tests start from a camera already in place.
    void SetUp() override {
        SceneObject& object = h.create("OrbitCam");
        object.setActive(false);
        camera = &object.addComponent<OrbitCameraMenu>();
        camera->target = h.create("Target");
        object.setActive(true);
        h.step(1);
    }
    Vec3 position() { return camera->transform().position(); }

    OrbitCameraMenu* camera = nullptr;
};

// A drag is the difference between two touch positions, hence two touches with a frame between
// them. After the lift nothing feeds the velocity, so the angle goes on growing while the velocity
// shrinks.
TEST_F(OrbitCamera, ADragKeepsTurningAfterTheFingerLiftsAndDiesAway) {
    h.touch(0, Vec2(100.0f, 100.0f));
    h.step(1);
    h.touch(0, Vec2(200.0f, 100.0f));
    h.step(1);
    h.lift(0);
    h.step(1);
    const float afterDrag = camera->velocityX;
    EXPECT_GT(afterDrag, 0.0f);
    const float yaw = camera->rotationYAxis;
    h.step(5);
    EXPECT_GT(camera->rotationYAxis, yaw);
    EXPECT_LT(camera->velocityX, afterDrag);
    EXPECT_GT(camera->velocityX, 0.0f);
    // Frame time × smoothTime of 1 stops it at once (the engine caps a frame at a third of a
    // second, so the defaults' half-second frame cannot be stepped).
    camera->smoothTime = 4.0f;
    // 0.25 seconds × 4 makes a damping factor of 1, which leaves exactly 0, so the comparison can
    // be exact.
    h.step(1, 0.25f);
    EXPECT_EQ(camera->velocityX, 0.0f);
    // The target is at the origin, so the length of the position is the orbit distance, here the
    // default of 1.5.
    EXPECT_FLOAT_EQ(glm::length(position()), 1.5f);
}

// A downward drag raises the pitch to 80 and an upward one lowers it to -20. The three frames
// after the lift let the leftover velocity run on, which must not carry the pitch past its limit
// either.
TEST_F(OrbitCamera, PitchStaysWithinItsLimitsHoweverFarTheFingerMoves) {
    for (const float dy : {-100000.0f, 100000.0f}) {
        h.touch(0, Vec2(100.0f, 500.0f));
        h.step(1);
        h.touch(0, Vec2(100.0f, 500.0f + dy));
        h.step(1);
        h.lift(0);
        h.step(3);
        EXPECT_FLOAT_EQ(camera->rotationXAxis, dy > 0 ? -20.0f : 80.0f);
    }
}

TEST_F(OrbitCamera, AutoRotationSettlesAtItsSpeedOverTheDamping) {
    h.tapKey("r");
    h.step(200);
    // autoRotateSpeed × (1 − 0.02 × 2) ÷ 2 degrees a frame.
    EXPECT_NEAR(camera->velocityX, 0.48f, 0.001f);
    h.pressKey("left shift");
    h.step(200);
    EXPECT_NEAR(camera->velocityX, 2.4f, 0.005f);
    h.releaseKey("left shift");
    h.step(1);
    // The turn was started with "r", so letting go of Shift brings back the normal speed without
    // stopping it.
    EXPECT_TRUE(camera->autoRotateOn);
    EXPECT_EQ(camera->autoRotateSpeed, 1.0f);
}

// The same release as in the test before, but without "r" first: here it ends the turn, and the
// speed still goes back to 1.
TEST_F(OrbitCamera, ShiftAloneTurnsOnlyWhileHeld) {
    h.pressKey("left shift");
    h.step(1);
    EXPECT_TRUE(camera->autoRotateOn);
    EXPECT_EQ(camera->autoRotateSpeed, 5.0f);
    h.releaseKey("left shift");
    h.step(1);
    EXPECT_FALSE(camera->autoRotateOn);
    EXPECT_EQ(camera->autoRotateSpeed, 1.0f);
}

TEST_F(OrbitCamera, WithoutATargetEachFrameOnlyWarns) {
    camera->target = nullptr;
    const Vec3 before = position();
    // Cleared after the target is removed, so the count covers just the frames stepped below: 1 +
    // 2 = 3 warnings, one per frame, with the drag having no effect on the position.
    h.clearLog();
    h.touch(0, Vec2(0.0f, 0.0f));
    h.step(1);
    h.touch(0, Vec2(300.0f, 300.0f));
    h.step(2);
    EXPECT_EQ(h.logged("Orbit Camera - No Target Set"), 3);
    EXPECT_EQ(position(), before);
}

} // namespace
} // namespace tw::test

namespace tw::test {
namespace {

using testing::ElementsAre;

// The game's own garage panel, pressed as a player would.
class SceneGarage : public MenuScene {
protected:
    // Enters the garage through the main menu's own button, which also reports the MainMenuPlay
    // event that heads the list checked below.
    void SetUp() override {
        open();
        press("MainMenuManager", "StartMenuDrive");
    }
};

// 600 gold less 400 leaves 200, and 1000 cash less two upgrades at 500 leaves 0. The handlers are
// reached through the buttons, so this also covers their wiring in the scene.
TEST_F(SceneGarage, BuysThePickUpAndUpgradesItTwiceThroughItsPopUps) {
    record().PlayerGold = 600;
    record().PlayerCash = 1000;
    press("VehicleMenuManager", "loadNextCar");
    h.step(1);
    EXPECT_EQ(text("VehicleMenu/VehicleName"), "皮卡");
    EXPECT_TRUE(active("VehicleMenu/Lock"));
    EXPECT_EQ(text("VehicleMenu/Buy/Price"), "400");
    press("MainMenuManager", "openCarUnlockPopup");
    EXPECT_EQ(text("CarUnlock/Box/Price/Value"), "400");
    press("VehicleMenuManager", "Unlock");
    // The confirmation pop-up has closed itself, leaving the garage alone on screen.
    EXPECT_THAT(onScreen(), ElementsAre("VEHICLE_MENU"));
    EXPECT_FALSE(active("VehicleMenu/Lock"));
    for (int i = 0; i < 2; ++i) {
        press("MainMenuManager", "openCarUpGradePopup");
        EXPECT_EQ(text("CarUpgrade/Box/Price/Value"), "500");
        press("VehicleMenuManager", "upgrade");
    }
    // Read once after the last upgrade, so the checks below compare one state of the file.
    const PlayerDataSerializeable file = saved();
    EXPECT_EQ(file.PlayerGold, 200);
    EXPECT_EQ(file.PlayerCash, 0);
    EXPECT_EQ(file.vehicle(2)->UpgradeLevel, 2);
    // Two compounded tenths on a speed of 110: 121, then 133.1.
    EXPECT_FLOAT_EQ(file.vehicle(2)->Speed, 133.1f);
    EXPECT_THAT(events(), ElementsAre("MainMenuPlay", "Unlock CarId=2", "Upgrade CarId=2",
                                      "Upgrade CarId=2"));
    // Without the cash for a third, the upgrade button shows what it lacks, in cash.
    press("MainMenuManager", "openCarUpGradePopup");
    EXPECT_EQ(text("OutOfCash/Box/Title"), "现金不足");
    // The cash is down to 0, so the full price of 500 is missing.
    EXPECT_EQ(text("OutOfCash/Box/Needed/Value"), "500");
}

TEST_F(SceneGarage, TheModelShownFollowsTheSelection) {
    EXPECT_TRUE(active("Showroom/Car1"));
    press("VehicleMenuManager", "loadPreviousCar");
    // Longer than both the change-over and the pause between presses, so the old model is hidden
    // and the new one in place.
    h.runFor(2.0);
    EXPECT_FALSE(active("Showroom/Car1"));
    EXPECT_TRUE(active("Showroom/Car5"));
    EXPECT_EQ(text("VehicleMenu/VehicleName"), "坦克");
    back();
    h.step(1);
    // Leaving the garage hides the model on show, though it stands in the showroom and not inside
    // the panel.
    EXPECT_FALSE(active("Showroom/Car5"));
}

} // namespace
} // namespace tw::test
