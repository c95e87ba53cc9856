#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace tw {

class MainMenuManager;
struct PlayerDataSerializeable;
namespace ui {
class Text;
}

// The simpler garage: browsing over however many models the scene has, purchase with gold and
// the rewarded-video button; no upgrades and no bars. The next model simply replaces the last,
// and the garage keeps LastUnlockedVehicle on the last unlocked vehicle shown.
class VehicleMenuManagerOffRoad : public Component {
    TW_COMPONENT(VehicleMenuManagerOffRoad)
public:
    static void describe(TypeBuilder<VehicleMenuManagerOffRoad>& t);

    Handle<MainMenuManager> menuManger;
    Handle<SceneObject> carLock;
    Handle<ui::Text> BuyPrice;
    // The model of vehicle n is entry n − 1.
    std::vector<Handle<SceneObject>> GarageCars;
    PlayerDataSerializeable* playerData = nullptr;
    Handle<SceneObject> BuyButton;
    bool isMoveAble = true;
    int currentCar = 1;
    int previousCar = 1;
    // The number of models, taken each time the garage opens.
    int maxCars = 5;
    static constexpr int minCars = 1;

    // The pauses after a press of previous and of next.
    static constexpr float kPreviousPause = 0.2f;
    static constexpr float kNextPause = 0.25f;
    // How far a model stands above where the scene put it, once it has been shown.
    static constexpr float kShowLift = 0.2f;

    void loadPreviousCar();
    void loadNextCar();
    void makeMoveAble();
    void refreshContent();
    void Unlock();
    void ShowRewardedAdd();

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void browse(int to, float pause);
    SceneObject* model(int car) const;
    // Models already lifted to their display height.
    std::vector<bool> lifted_;
};

} // namespace tw
