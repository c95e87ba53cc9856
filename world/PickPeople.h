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

// A soldier boarding zone. While the player's vehicle stands in it the HUD ring fills; once
// full the vehicle is put on the parking spot and held while the soldiers walk up to it, and
// when the first one arrives they are on board.
class PickPeople : public Component {
    TW_COMPONENT(PickPeople)
public:
    static void describe(TypeBuilder<PickPeople>& t);

    // The progress ring: the HUD's pick-up ring, taken when starting.
    Handle<ui::Image> pickRadial;
    // Scene data that this zone does not use.
    Handle<SceneObject> fadeImage;
    // The parking spot the vehicle is put on.
    Handle<SceneObject> parkPosition;
    // The soldiers who walk to the vehicle; the hand-over waits for the first.
    std::vector<Handle<PassengersSitting>> passenger;
    // Hide the soldiers until the zone completes, and leave them standing afterwards.
    bool hidePassengar = false;
    // The zone has completed; never cleared.
    bool check = false;
    // Completed, and the hand-over is still to be scheduled.
    bool checkForPassengerSit = false;
    Handle<Camera> mainCam;
    // The player's vehicle root.
    Handle<SceneObject> player;
    // The cut-scene camera that watches the soldiers board.
    Handle<SceneObject> innerCam;
    // Scene data that this zone does not use.
    std::string name;
    // The vehicle is inside the zone.
    bool isReady = false;
    // The zone's marker.
    Handle<SceneObject> pickPointImg;
    // The driving camera was taken out of first person and goes back to it.
    bool camChanged = false;

    // The hand-over: the soldiers are on board, then BackOnTrack.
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
