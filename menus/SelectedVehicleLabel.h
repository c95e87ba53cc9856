#pragma once

#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace tw {

namespace ui {
class Text;
}

// Shows the selected vehicle's name each time its panel opens: the garage's stand-in until the
// garage shows the vehicles themselves.
class SelectedVehicleLabel : public Component {
    TW_COMPONENT(SelectedVehicleLabel)
public:
    static void describe(TypeBuilder<SelectedVehicleLabel>& t);

    Handle<ui::Text> label;
    // The name of vehicle n is entry n − 1.
    std::vector<std::string> names;

protected:
    void onEnable() override;
};

} // namespace tw
