/*
 * Keeps the live player record in step with its file. Creation leads to Load, whose result decides
 * whether the record comes from the file, from the scene's defaults in memory, or from those
 * defaults and is then written out. Loading and saving go through file(), which makes the
 * RecordFile on demand, and both use the record codec for the bytes. Saving and the saved check
 * encode the whole record each time, so no separate changed flag has to be maintained.
 */
#include "core/PlayerDataController.h"

#include "core/DefaultData.h"
#include "core/RecordCodec.h"
#include "engine/core/Engine.h"

namespace tw {

void PlayerDataController::describe(TypeBuilder<PlayerDataController>& t) {
    t.field("defaultPlayerDataObject", &PlayerDataController::defaultPlayerDataObject)
        .method("Load", &PlayerDataController::Load)
        .method("LoadSaveDeafultData", &PlayerDataController::LoadSaveDeafultData)
        .method("Save", &PlayerDataController::Save);
}

void PlayerDataController::awake() {
    Instance = this;
    fileName = "/GameState.Gd";
    Load();
    engine().keepAcrossLoads(object());
}

std::filesystem::path PlayerDataController::filePath() const {
    // The parts are joined as strings because the path operator / would let a name with a leading
    // "/" replace the data folder.
    return std::filesystem::path(engine().dataFolder().string() + fileName);
}

RecordFile& PlayerDataController::file() {
    // A changed name or folder gets a new RecordFile; otherwise the same one is reused, together
    // with what it knows about the file.
    if (!file_ || file_->path() != filePath()) {
        file_.emplace(filePath(), "the first-run record");
    }
    return *file_;
}

void PlayerDataController::Load() {
    // Dropping the old RecordFile makes each load start afresh, even when the path is the same.
    file_.reset();
    const RecordFile::Start start = file().load(playerData, decodePlayerData, log());
    // A kept file gets the first-run values in memory only; going through LoadSaveDeafultData here
    // would also call Save.
    if (start == RecordFile::Start::Kept) {
        buildFirstRunRecord();
    } else if (start != RecordFile::Start::Read) {
        LoadSaveDeafultData();
    }
}

void PlayerDataController::LoadSaveDeafultData() {
    if (buildFirstRunRecord()) {
        Save();
    }
}

const DataContainerCar* PlayerDataController::firstRunVehicle(std::int32_t number) const {
    const PlayerData* defaults =
        defaultPlayerDataObject ? defaultPlayerDataObject->getComponent<PlayerData>() : nullptr;
    // Numbers count from 1, so with five vehicles 5 reads index 4, while 0 and 6 give null. An
    // entry missing from the scene data gives null as well.
    if (defaults == nullptr || number < 1 ||
        static_cast<std::size_t>(number) > defaults->CarsList.size()) {
        return nullptr;
    }
    return defaults->CarsList[static_cast<std::size_t>(number) - 1].get();
}

bool PlayerDataController::buildFirstRunRecord() {
    // The reset comes before the defaults are checked, so on failure the record still has its
    // built-in values and two present but empty lists.
    playerData = PlayerDataSerializeable{};
    auto& cars = playerData.CarsList.emplace();
    auto& environments = playerData.envioronmentList.emplace();
    const PlayerData* defaults =
        defaultPlayerDataObject ? defaultPlayerDataObject->getComponent<PlayerData>() : nullptr;
    if (defaults == nullptr) {
        // Saving this would outlive a later fix of the scene data, so it stays in memory.
        log().error("PlayerDataController: defaultPlayerDataObject carries no PlayerData; the "
                    "first-run record is not saved");
        return false;
    }
    playerData.PlayerCash = defaults->PlayerCash;
    playerData.PlayerGold = defaults->PlayerGold;
    for (const Handle<DataContainerCar>& entry : defaults->CarsList) {
        if (!entry) {
            // An absent entry keeps the later vehicles at their numbers.
            log().error("PlayerData: a vehicle of CarsList is missing");
            cars.add(std::nullopt);
            continue;
        }
        cars.add(PlayerCar{.ID = entry->ID,
                           .UnlockPrice = entry->UnlockPrice,
                           .UpgradePrice = entry->UpgradePrice,
                           .UpgradeLevel = entry->UpgradeLevel,
                           .Speed = entry->Speed,
                           .Acceleration = entry->Acceleration,
                           .Control = entry->Control,
                           .N2O = entry->N2O,
                           .isLocked = entry->isLocked,
                           .isFullyUpgraded = false});
    }
    for (const Handle<PlayerEnvironmentDefaultData>& entry : defaults->envioronmentList) {
        if (!entry) {
            log().error("PlayerData: an environment of envioronmentList is missing");
            environments.add(std::nullopt);
            continue;
        }
        environments.add(PlayerEnvironment{entry->ID, entry->UnlockPrice, entry->isLocked});
    }
    return true;
}

bool PlayerDataController::isSaved() const {
    // Before the first use of file() there is nothing to compare with, and the answer is false.
    return file_ && file_->holds(encodeRecord(playerData));
}

bool PlayerDataController::Save() {
    return file().save(encodeRecord(playerData), log());
}

} // namespace tw
