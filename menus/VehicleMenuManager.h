#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace tw {

class MainMenuManager;
struct PlayerDataSerializeable;
namespace ui {
class Image;
class Text;
} // namespace ui

// The garage: one vehicle model on show, its four stat bars and prices, browsing with a
// pause between presses while the outgoing model drives off, purchase with gold, upgrades with
// cash and the rewarded-video button.
class VehicleMenuManager : public Component {
    TW_COMPONENT(VehicleMenuManager)
public:
    static void describe(TypeBuilder<VehicleMenuManager>& t);

    // Not used.
    Handle<SceneObject> back;
    // The model of vehicle n is entry n − 1; each carries an animator that plays while shown.
    std::vector<Handle<SceneObject>> GarageCars;
    Handle<MainMenuManager> menuManger;
    Handle<SceneObject> carLock;
    // The exit point an outgoing model drives to, at `speed` units a second.
    Handle<SceneObject> target;
    float speed = 0.0f;
    Handle<SceneObject> BuyButton;
    Handle<SceneObject> UpgradeButton;
    Handle<SceneObject> FullyUpgradedButton;
    Handle<ui::Text> BuyPrice;
    Handle<ui::Text> UpgradePrice;
    // Entry 1 of each array shows the stat, every other entry the stat after one more upgrade.
    std::vector<Handle<ui::Image>> SpeedBars;
    std::vector<Handle<ui::Image>> AccBars;
    std::vector<Handle<ui::Image>> CtrlBars;
    std::vector<Handle<ui::Image>> N2oBars;
    // An outgoing model is driving to `target`.
    bool move = false;
    int currentCar = 1;
    int previousCar = 1;
    static constexpr int maxCars = 5;
    static constexpr int minCars = 1;
    PlayerDataSerializeable* playerData = nullptr;
    // The stats that fill a bar.
    static inline float MAX_SPEED = 220.0f;
    static inline float MAX_ACC = 50.0f;
    static inline float MAX_CTRL = 100.0f;
    static inline float MAX_N2O = 100.0f;
    bool isMoveAble = true;
    // The last model exchange has finished.
    bool isReset = false;

    // Where an outgoing model is put away once it reaches `target`.
    static constexpr Vec3 kParking{-24.36f, 1.51f, 13.45f};
    // The pause between two browse presses, while the models change over.
    static constexpr float kBrowsePause = 1.5f;
    // An outgoing model closer than this to `target` has left.
    static constexpr float kArrivedWithin = 2.0f;

    void loadPreviousCar();
    void loadNextCar();
    void Unlock();
    void upgrade();
    void ShowRewardedAdd();
    void refreshContent();
    void makeMoveAble();
    // Has no effect.
    void moveCars(int prevCar, int currCar);

protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void browse(int to);
    SceneObject* model(int car) const;
    void show(int car);
    void afterSpending();
};

} // namespace tw
