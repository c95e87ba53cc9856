#pragma once

namespace tw::kits {

// What the driving camera calls on the vehicle it follows as it enters and leaves the
// first-person view; a component of the game implements it on the vehicle's root object.
class HoodCameraHooks {
public:
    virtual void showHoodCamera() = 0;
    virtual void HideHoodCamera() = 0;

protected:
    ~HoodCameraHooks() = default;
};

} // namespace tw::kits
