#pragma once

#include <filesystem>
#include <optional>

namespace tw {

// The folder where the game keeps its save, promotion and analytics files.
// Chosen in this order: an explicit folder (the --data-dir option), TARNWHEEL_DATA_DIR,
// $XDG_DATA_HOME/tarnwheel, ~/.local/share/tarnwheel.
std::filesystem::path resolveDataFolder(const std::optional<std::filesystem::path>& explicitFolder);

} // namespace tw
