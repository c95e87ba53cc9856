#pragma once

#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace tw {

class Camera;
class PassengersSitting;
namespace ui {
class Image;
}

// A cargo loading zone. While the player's vehicle stands in it the HUD ring fills; once full
// the vehicle is held for a short cut-scene, the cargo standing at the zone goes and the same
// cargo appears on the vehicle.
class PickPassengers : public Component {
    TW_COMPONENT(PickPassengers)
public:
    static void describe(TypeBuilder<PickPassengers>& t);

    // The progress ring: the HUD's pick-up ring, taken when starting.
    Handle<ui::Image> pickRadial;
    // Scene data that this zone does not use.
    Handle<SceneObject> fadeImage;
    Handle<SceneObject> parkPosition;
    // Figures standing at the zone; only hidden when starting if `hidePassengar` is set.
    std::vector<Handle<PassengersSitting>> passenger;
    bool hidePassengar = false;
    // The zone has completed; never cleared.
    bool check = false;
    // Completed, and the hand-over is still to be scheduled.
    bool checkForPassengerSit = false;
    Handle<Camera> mainCam;
    // The player's vehicle root.
    Handle<SceneObject> player;
    // The cut-scene camera that looks at the loading.
    Handle<SceneObject> innerCam;
    // Scene data that this zone does not use.
    std::string name;
    // The vehicle is inside the zone.
    bool isReady = false;
    // The cargo standing at the zone.
    Handle<SceneObject> GoodsToPick;
    // The zone's marker.
    Handle<SceneObject> pickPointImg;
    // The driving camera was taken out of first person and goes back to it.
    bool camChanged = false;

    // The hand-over: the cargo at the zone goes, then BackOnTrack.
    void Method();
    // Cargo on the vehicle, cameras and control back.
    void BackOnTrack();

protected:
    void start() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};

} // namespace tw
