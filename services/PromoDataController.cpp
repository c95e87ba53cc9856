/*
 * Fills the live promotion list from its file or, failing that, from the default entries in the
 * scene data. awake must set fileName before Load, since filePath and the RecordFile made from it
 * depend on the name.
 */
#include "services/PromoDataController.h"

#include "core/RecordCodec.h"
#include "engine/core/Engine.h"
#include "services/PromoData.h"

namespace tw {

void PromoDataController::describe(TypeBuilder<PromoDataController>& t) {
    t.field("defaultPlayerDataObject", &PromoDataController::defaultPlayerDataObject)
        .method("Load", &PromoDataController::Load)
        .method("LoadSaveDeafultData", &PromoDataController::LoadSaveDeafultData)
        .method("Save", &PromoDataController::Save);
}

void PromoDataController::awake() {
    fileName = "/Promodata.Gd";
    Load();
}

std::filesystem::path PromoDataController::filePath() const {
    // Joined as text, because the path operator "/" would treat the leading "/" of fileName as a
    // root and drop the data folder.
    return std::filesystem::path(engine().dataFolder().string() + fileName);
}

RecordFile& PromoDataController::file() {
    if (!file_ || file_->path() != filePath()) {
        file_.emplace(filePath(), "the default promotion list");
    }
    return *file_;
}

void PromoDataController::Load() {
    Instance = this;
    file_.reset();
    const RecordFile::Start start = file().load(playerData, decodePromoData, log());
    // Kept puts the defaults in memory without writing them here; the remaining outcomes except
    // Read also save them.
    if (start == RecordFile::Start::Kept) {
        buildDefaults();
    } else if (start != RecordFile::Start::Read) {
        LoadSaveDeafultData();
    }
    engine().keepAcrossLoads(object());
}

void PromoDataController::LoadSaveDeafultData() {
    buildDefaults();
    Save();
}

void PromoDataController::buildDefaults() {
    playerData = PromoDataSrialized{};
    // The list is created even without defaults, so livePromoList() then returns an empty list
    // instead of null.
    auto& list = playerData.PromoListList.emplace();
    PromoData* defaults =
        defaultPlayerDataObject ? defaultPlayerDataObject->getComponent<PromoData>() : nullptr;
    if (defaults != nullptr) {
        for (const Handle<PromoDataScript>& entry : defaults->PromoListList) {
            if (entry) {
                list.add(PromoDataSerializeableScript{entry->Id, entry->gameLink,
                                                      entry->isPromoClicked});
            }
        }
    }
}

bool PromoDataController::Save() {
    return file().save(encodeRecord(playerData), log());
}

} // namespace tw
