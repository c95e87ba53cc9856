/*
 * Keeps the promotion list in memory and stores it in a file. On waking, Load ends in one of three
 * ways: the decoded file, defaults that are also saved, or, when an unreadable file cannot be
 * moved aside, defaults in memory only. Save writes the whole record, and a change made elsewhere,
 * such as a press marked by PromoClickController, reaches the file only when its maker calls Save.
 */
#include "services/PromoDataController.h"

#include "core/RecordCodec.h"
#include "engine/core/Engine.h"
#include "engine/serial/FileIo.h"
#include "services/PromoData.h"

#include <system_error>

namespace tw {

namespace {

// Far above any real promotion list; a larger file is not ours.
constexpr std::size_t kMaxFileBytes = 1 << 20;

} // namespace

void PromoDataController::describe(TypeBuilder<PromoDataController>& t) {
    t.field("defaultPlayerDataObject", &PromoDataController::defaultPlayerDataObject)
        .method("Load", &PromoDataController::Load)
        .method("LoadSaveDeafultData", &PromoDataController::LoadSaveDeafultData)
        .method("Save", &PromoDataController::Save);
}

void PromoDataController::awake() {
    // Must come before Load: without a name, filePath() would give the data folder itself.
    fileName = "/Promodata.Gd";
    Load();
}

std::filesystem::path PromoDataController::filePath() const {
    // Joined as text because the path operator "/" would treat a name with a leading "/" as
    // absolute on POSIX systems and drop the data folder.
    return std::filesystem::path(engine().dataFolder().string() + fileName);
}

std::filesystem::path PromoDataController::damagedPath() const {
    return std::filesystem::path(filePath().string() + ".damaged");
}

void PromoDataController::Load() {
    Instance = this;
    const std::filesystem::path path = filePath();
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        LoadSaveDeafultData();
    } else {
        log().info("Path " + path.string());
        auto bytes = serial::readFileBytes(path, kMaxFileBytes);
        // Folds a failed read and a failed decode into one result, so both take the same recovery
        // path below.
        auto record = bytes ? decodePromoData(bytes.value())
                            : serial::Result<PromoDataSrialized>(serial::Error{bytes.error()});
        if (record) {
            playerData = std::move(record.value());
        } else {
            // Kept for a look, never read again: the player gets the defaults back.
            std::filesystem::rename(path, damagedPath(), error);
            if (error) {
                // Saving now would overwrite the only copy of the file.
                log().error("promotion file unreadable (" + record.error() +
                            ") and not moved aside (" + error.message() +
                            "); defaults used without saving them");
                buildDefaults();
            } else {
                log().warning("promotion file unreadable (" + record.error() + "); moved to " +
                              damagedPath().string() + "; defaults rebuilt");
                // The rename has freed the original name, so this writes a new file and leaves the
                // damaged one intact.
                LoadSaveDeafultData();
            }
        }
    }
    engine().keepAcrossLoads(object());
}

void PromoDataController::LoadSaveDeafultData() {
    buildDefaults();
    Save();
}

void PromoDataController::buildDefaults() {
    playerData = PromoDataSrialized{};
    // Gives the list a value even when there are no defaults, so readers find an empty list rather
    // than none.
    auto& list = playerData.PromoListList.emplace();
    PromoData* defaults =
        defaultPlayerDataObject ? defaultPlayerDataObject->getComponent<PromoData>() : nullptr;
    if (defaults != nullptr) {
        for (const Handle<PromoDataScript>& entry : defaults->PromoListList) {
            // Empty handles are skipped and later entries move up, so an index here may differ
            // from the position in the scene data. Entries are copied, so marking one as pressed
            // leaves the default component unchanged.
            if (entry) {
                list.add(PromoDataSerializeableScript{entry->Id, entry->gameLink,
                                                      entry->isPromoClicked});
            }
        }
    }
}

void PromoDataController::Save() {
    const std::filesystem::path path = filePath();
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    // A failed write is only logged. The list in memory keeps its changes, and the next Save tries
    // the whole record again.
    if (auto written = serial::writeFileAtomically(path, encodeRecord(playerData)); !written) {
        log().error("promotion file not saved: " + written.error());
    }
}

} // namespace tw
