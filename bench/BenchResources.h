#pragma once

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace tw::bench {

// The folder holding scenes/ and assets/: TARNWHEEL_RESOURCE_DIR when set, as for the game, else
// the source tree above the benchmark's own build folder; empty when neither is found.
inline std::filesystem::path resourceFolder() {
    if (const char* env = std::getenv("TARNWHEEL_RESOURCE_DIR"); env != nullptr && *env != '\0') {
        return env;
    }
    std::error_code error;
    for (std::filesystem::path at = std::filesystem::canonical("/proc/self/exe", error);
         !error && at.has_parent_path() && at != at.root_path(); at = at.parent_path()) {
        if (std::filesystem::exists(at / "scenes" / "scenes.json")) {
            return at;
        }
    }
    return {};
}

} // namespace tw::bench
