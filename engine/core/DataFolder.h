#pragma once

#include "engine/core/EnginePart.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tw {

// The folder where the game keeps its save, promotion and analytics files.
// Chosen in this order: an explicit folder (the --data-dir option), TARNWHEEL_DATA_DIR,
// $XDG_DATA_HOME/tarnwheel, ~/.local/share/tarnwheel.
std::filesystem::path resolveDataFolder(const std::optional<std::filesystem::path>& explicitFolder);

// Keeps a second game off the data folder for as long as this engine lives, so that two games
// never overwrite each other's progress: an advisory lock (flock) on the folder's lock file,
// taken when the part is first asked for and let go when the engine ends.
class DataFolderLock : public EnginePart {
public:
    static constexpr std::string_view kFileName = "tarnwheel.lock";

    explicit DataFolderLock(Engine& engine);
    ~DataFolderLock() override;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Empty when the folder is this game's; otherwise why it is not. A folder where no lock file
    // can be made is not refused: nothing can be saved there either.
    const std::string& refusal() const { return refusal_; }

private:
    int fd_ = -1;
    std::string refusal_;
};

} // namespace tw
