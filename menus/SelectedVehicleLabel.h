#pragma once

#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace tw {

namespace ui {
class Text;
}

// Shows the selected vehicle's name, following the garage's browsing.
class SelectedVehicleLabel : public Component {
    TW_COMPONENT(SelectedVehicleLabel)
public:
    static void describe(TypeBuilder<SelectedVehicleLabel>& t);

    Handle<ui::Text> label;
    // The name of vehicle n is entry n − 1.
    std::vector<std::string> names;

protected:
    void onEnable() override;
    void update() override;

private:
    void show();
    int shown_ = 0;
};

} // namespace tw
