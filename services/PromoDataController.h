#pragma once

#include "core/PromoDataSrialized.h"
#include "engine/core/Component.h"

#include <filesystem>
#include <string>

namespace tw {

// Owns the promotion list and its file, Promodata.Gd in the data folder: reads it the moment
// it is created, or writes the defaults on the first start, and lives for the whole process.
// Every controller created becomes the one in use and reads the file again.
class PromoDataController : public Component {
    TW_COMPONENT(PromoDataController)
public:
    static void describe(TypeBuilder<PromoDataController>& t);

    static inline Handle<PromoDataController> Instance;
    // The live list; every reader and writer uses this one.
    PromoDataSrialized playerData;
    // Carries the PromoData with the default entries.
    Handle<SceneObject> defaultPlayerDataObject;
    // Set when created; the leading "/" separates it from the data folder.
    std::string fileName;

    void Load();
    void LoadSaveDeafultData();
    void Save();

    std::filesystem::path filePath() const;
    // Where a file that cannot be read is kept before the defaults replace it.
    std::filesystem::path damagedPath() const;

protected:
    void awake() override;

private:
    // Replaces the live list with the default entries, in memory only.
    void buildDefaults();
};

} // namespace tw
