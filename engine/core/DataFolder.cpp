#include "engine/core/DataFolder.h"

#include <cstdlib>

namespace tw {

namespace {

std::optional<std::filesystem::path> envPath(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return std::filesystem::path(value);
}

} // namespace

std::filesystem::path
resolveDataFolder(const std::optional<std::filesystem::path>& explicitFolder) {
    if (explicitFolder && !explicitFolder->empty()) {
        return *explicitFolder;
    }
    if (auto fromEnv = envPath("TARNWHEEL_DATA_DIR")) {
        return *fromEnv;
    }
    if (auto xdg = envPath("XDG_DATA_HOME")) {
        return *xdg / "tarnwheel";
    }
    if (auto home = envPath("HOME")) {
        return *home / ".local" / "share" / "tarnwheel";
    }
    // No home at all (a bare service account): keep the files beside the working folder.
    return std::filesystem::current_path() / "tarnwheel-data";
}

} // namespace tw
