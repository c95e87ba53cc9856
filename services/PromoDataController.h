#pragma once

#include "core/PromoDataSrialized.h"
#include "core/RecordFile.h"
#include "engine/core/Component.h"

#include <filesystem>
#include <optional>
#include <string>

namespace tw {

// Owns the promotion list and its file, Promodata.Gd in the data folder: reads it the moment
// it is created, or writes the defaults on the first start, and lives for the whole process.
// Every controller created becomes the one in use and reads the file again. A damaged or
// unreadable file is handled as the save file is (see RecordFile).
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
    // False, and reported, when the file could not be replaced.
    bool Save();

    std::filesystem::path filePath() const;

protected:
    void awake() override;

private:
    // Replaces the live list with the default entries, in memory only.
    void buildDefaults();
    RecordFile& file();

    std::optional<RecordFile> file_;
};

} // namespace tw
