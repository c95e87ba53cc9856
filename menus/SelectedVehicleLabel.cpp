/*
 * Keeps a text in step with the selected vehicle by looking at the live record on every update,
 * and rewrites it only when the number differs from the one last shown.
 */
#include "menus/SelectedVehicleLabel.h"

#include "core/PlayerDataSerializeable.h"
#include "engine/ui/Text.h"
#include "menus/MenuSupport.h"

namespace tw {

void SelectedVehicleLabel::describe(TypeBuilder<SelectedVehicleLabel>& t) {
    t.field("label", &SelectedVehicleLabel::label).field("names", &SelectedVehicleLabel::names);
}

void SelectedVehicleLabel::onEnable() {
    // Vehicles count from 1, so 0 makes the next show write the text afresh.
    shown_ = 0;
    show();
}

void SelectedVehicleLabel::update() {
    show();
}

void SelectedVehicleLabel::show() {
    const PlayerDataSerializeable* record = menus::liveRecord();
    ui::Text* text = label.get();
    if (record == nullptr || text == nullptr || record->selectedVehicleNumber() == shown_) {
        return;
    }
    const int number = record->selectedVehicleNumber();
    shown_ = number;
    // With three names, vehicle 3 shows names[2] and vehicle 4 shows "4".
    text->setText(number >= 1 && static_cast<std::size_t>(number) <= names.size()
                      ? names[static_cast<std::size_t>(number) - 1]
                      : std::to_string(number));
}

} // namespace tw
