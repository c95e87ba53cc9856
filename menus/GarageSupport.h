#pragma once

#include "engine/core/Handle.h"

#include <optional>
#include <vector>

namespace tw {
class SceneObject;
struct PlayerDataSerializeable;
} // namespace tw

// What both garage components do alike.
namespace tw::menus {

// The display model of vehicle `car` (from 1); null when the scene has none for it.
SceneObject* garageModel(const std::vector<Handle<SceneObject>>& models, int car);
// The purchase pop-up's confirm: buys the selected vehicle with gold and gives its ID. When the
// gold no longer covers the price it opens the out-of-cash pop-up instead; a vehicle already
// bought does nothing. Either way nothing is spent and no ID comes back.
std::optional<int> buySelectedVehicle(PlayerDataSerializeable& record);
// Opens the out-of-cash pop-up with the cash the selected vehicle's upgrade lacks.
void showUpgradeShortfall();
// The garage's video button: asks for a free-gold video and reports the request.
void requestGarageVideo();

} // namespace tw::menus
