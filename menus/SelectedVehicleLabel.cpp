#include "menus/SelectedVehicleLabel.h"

#include "core/PlayerDataSerializeable.h"
#include "engine/ui/Text.h"
#include "menus/MenuSupport.h"

namespace tw {

void SelectedVehicleLabel::describe(TypeBuilder<SelectedVehicleLabel>& t) {
    t.field("label", &SelectedVehicleLabel::label).field("names", &SelectedVehicleLabel::names);
}

void SelectedVehicleLabel::onEnable() {
    const PlayerDataSerializeable* record = menus::liveRecord();
    ui::Text* text = label.get();
    if (record == nullptr || text == nullptr) {
        return;
    }
    const int number = record->selectedVehicleNumber();
    text->setText(number >= 1 && static_cast<std::size_t>(number) <= names.size()
                      ? names[static_cast<std::size_t>(number) - 1]
                      : std::to_string(number));
}

} // namespace tw
