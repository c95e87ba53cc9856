#pragma once

#include "engine/core/Component.h"
#include "kits/vehicle/HoodCameraHooks.h"

#include <vector>

namespace tw {

class MeshRenderer;

// The switch between the vehicle's outside body and its cabin for the first-person view; the
// driving camera calls it as it enters and leaves that view. Put it on the vehicle's root.
class HoodCameraManager : public Component, public kits::HoodCameraHooks {
    TW_COMPONENT(HoodCameraManager)
public:
    static void describe(TypeBuilder<HoodCameraManager>& t);

    std::vector<Handle<MeshRenderer>> VehicleMain;       // the body, hidden in first person
    std::vector<Handle<SceneObject>> hoodCameraEntities; // the cabin, shown only then

    void showHoodCamera() override;
    void HideHoodCamera() override;

protected:
    void start() override;

private:
    void show(bool cabin);
};

} // namespace tw
