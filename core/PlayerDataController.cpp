/*
 * Loads the player record when the controller wakes, or builds a first-run one, and writes it out
 * on request. Load ends in one of three ways: with the decoded file, with a first-run record that
 * is also saved, or with a first-run record kept in memory. Both first-run ways go through
 * buildFirstRunRecord, which replaces the whole of playerData, and Save encodes whatever
 * playerData then holds. fileName must be set before Load or Save, because both get their path
 * from filePath.
 */
#include "core/PlayerDataController.h"

#include "core/DefaultData.h"
#include "core/RecordCodec.h"
#include "engine/core/Engine.h"
#include "engine/serial/FileIo.h"

#include <system_error>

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
    // Joined as text and not with the path operator: on POSIX systems the leading "/" makes
    // fileName an absolute path, and joining paths would then drop the data folder.
    return std::filesystem::path(engine().dataFolder().string() + fileName);
}

std::filesystem::path PlayerDataController::damagedPath() const {
    return std::filesystem::path(filePath().string() + ".damaged");
}

void PlayerDataController::Load() {
    const std::filesystem::path path = filePath();
    std::error_code error;
    // Links are not followed, so a link whose target is gone still counts as present. A status
    // that fails for another reason, such as denied access, is not not_found either and goes on to
    // the read, so it is not mistaken for a first run.
    const auto status = std::filesystem::symlink_status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        LoadSaveDeafultData();
        return;
    }
    log().info("Path " + engine().dataFolder().string() + fileName);
    auto bytes = serial::readFileBytes(path, kMaxSaveFileBytes);
    // A failed read becomes a failed record, so a file that cannot be read and one that cannot be
    // decoded are handled alike below.
    auto record = bytes ? decodePlayerData(bytes.value())
                        : serial::Result<PlayerDataSerializeable>(serial::Error{bytes.error()});
    if (record) {
        playerData = std::move(record.value());
        return;
    }
    // The damaged file is kept for a look and never read again; the player starts afresh.
    std::filesystem::rename(path, damagedPath(), error);
    if (error) {
        // Writing now would destroy the only copy of what the player had.
        log().error(path.filename().string() + " cannot be read (" + record.error() +
                    ") nor moved aside (" + error.message() +
                    "); playing from the first-run record without saving it");
        buildFirstRunRecord();
        return;
    }
    log().warning(path.filename().string() + " cannot be read (" + record.error() + "); kept as " +
                  damagedPath().filename().string() + ", starting again from the first-run record");
    // The move has freed the path, so this save does not overwrite the unreadable file.
    LoadSaveDeafultData();
}

void PlayerDataController::LoadSaveDeafultData() {
    if (buildFirstRunRecord()) {
        // The result is not needed here: Save logs its own failure, and the record stays usable in
        // memory.
        Save();
    }
}

bool PlayerDataController::buildFirstRunRecord() {
    // Starting from a fresh record drops everything an earlier one held. Both lists exist from
    // here on, even when the function returns false. cars and environments refer into playerData,
    // so it must not be assigned again below.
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
    // With the initial values of PlayerData a new player gets 100 cash and 100 gold, not the
    // 100000 and 10000 that the fresh record started with.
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
            // The empty entry holds the position: if the second environment is missing, the third
            // is still number 3.
            environments.add(std::nullopt);
            continue;
        }
        environments.add(PlayerEnvironment{entry->ID, entry->UnlockPrice, entry->isLocked});
    }
    return true;
}

bool PlayerDataController::Save() {
    const std::filesystem::path path = filePath();
    std::error_code ignored;
    // A failure here is not reported, because the write below gives its own result.
    std::filesystem::create_directories(path.parent_path(), ignored);
    const auto written = serial::writeFileAtomically(path, encodeRecord(playerData));
    if (!written) {
        log().error("the game could not be saved: " + written.error());
        return false;
    }
    return true;
}

} // namespace tw
