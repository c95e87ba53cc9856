/*
 * Ties the field names of the scene's default data to the members of three components. Each
 * describe function gives the TypeBuilder pairs of a text name and a member pointer; the text is
 * independent of the C++ name, so renaming a member leaves the described name as it was.
 */
#include "core/DefaultData.h"

namespace tw {

void DataContainerCar::describe(TypeBuilder<DataContainerCar>& t) {
    t.field("ID", &DataContainerCar::ID)
        .field("UnlockPrice", &DataContainerCar::UnlockPrice)
        .field("UpgradePrice", &DataContainerCar::UpgradePrice)
        .field("UpgradeLevel", &DataContainerCar::UpgradeLevel)
        .field("Speed", &DataContainerCar::Speed)
        .field("Acceleration", &DataContainerCar::Acceleration)
        .field("Control", &DataContainerCar::Control)
        .field("N2O", &DataContainerCar::N2O)
        .field("isLocked", &DataContainerCar::isLocked)
        .field("isFullyUpgraded", &DataContainerCar::isFullyUpgraded);
}

void PlayerEnvironmentDefaultData::describe(TypeBuilder<PlayerEnvironmentDefaultData>& t) {
    t.field("ID", &PlayerEnvironmentDefaultData::ID)
        .field("UnlockPrice", &PlayerEnvironmentDefaultData::UnlockPrice)
        .field("isLocked", &PlayerEnvironmentDefaultData::isLocked);
}

// CurrentPlayerLevel and CurrentMode are described like the rest, but the first-run record takes
// just gold, cash and the two lists from here.
void PlayerData::describe(TypeBuilder<PlayerData>& t) {
    t.field("PlayerGold", &PlayerData::PlayerGold)
        .field("PlayerCash", &PlayerData::PlayerCash)
        .field("CurrentPlayerLevel", &PlayerData::CurrentPlayerLevel)
        .field("CurrentMode", &PlayerData::CurrentMode)
        .field("CarsList", &PlayerData::CarsList)
        .field("envioronmentList", &PlayerData::envioronmentList);
}

} // namespace tw
