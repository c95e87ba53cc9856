#pragma once

#include "core/PlayerDataSerializeable.h"
#include "core/RecordFile.h"
#include "engine/core/Component.h"

#include <filesystem>
#include <optional>
#include <string>

namespace tw {

class DataContainerCar;

// Owns the player's progress and its file, GameState.Gd in the data folder. The moment it is
// created it becomes the controller in use and reads the file, or builds the first-run record
// from the scene's default data and writes it; it then lives across scene loads. A controller
// created later takes over and reads the file anew.
//
// A damaged file is kept aside and the game goes on from the first-run record; a file that cannot
// be read stays as it is and is not saved over (see RecordFile). Saving replaces the file
// atomically; a failed save keeps the old file.
class PlayerDataController : public Component {
    TW_COMPONENT(PlayerDataController)
public:
    static void describe(TypeBuilder<PlayerDataController>& t);

    static inline Handle<PlayerDataController> Instance;
    // The live record: others keep references to it but never replace it.
    PlayerDataSerializeable playerData;
    // Carries the PlayerData with the first-run values.
    Handle<SceneObject> defaultPlayerDataObject;
    // Set when created; the leading "/" separates it from the data folder.
    std::string fileName;

    void Load();
    void LoadSaveDeafultData();
    // Writes the live record now. False, and reported, when the file could not be replaced or
    // is kept as found at start; the old file is then untouched.
    bool Save();

    // Vehicle `number` of the first-run record, as the scene data carries it; null without one.
    const DataContainerCar* firstRunVehicle(std::int32_t number) const;

    std::filesystem::path filePath() const;
    // The file holds the live record as it is now.
    bool isSaved() const;

protected:
    void awake() override;

private:
    // Fills the live record with the first-run values; false when the default data is missing.
    bool buildFirstRunRecord();
    RecordFile& file();

    std::optional<RecordFile> file_;
};

} // namespace tw
