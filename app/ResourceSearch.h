#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tw::app {

// The places the game's scenes and assets may be, in the order they are tried.
struct ResourceSearch {
    // TARNWHEEL_RESOURCE_DIR, when set: then the only place looked.
    std::optional<std::filesystem::path> environment;
    // The running executable; empty when unknown.
    std::filesystem::path executable;
    // From the executable's folder to the installed data ("../share/tarnwheel").
    std::filesystem::path installedData;
    // A developer's binary, one that lives in `buildTree`, reads the source tree it was built
    // from; an installed copy never looks there.
    std::filesystem::path buildTree;
    std::filesystem::path sourceTree;
};

// The folder holding scenes/ and assets/, or an error naming every place that was tried.
struct ResourceLookup {
    std::filesystem::path root;
    std::string error;
};

// Whether a folder holds the game's data: its scene list is there.
bool holdsGameData(const std::filesystem::path& root);

ResourceLookup findResourceRoot(const ResourceSearch& search);

// This process's search: its environment, /proc/self/exe and where it was built and installed.
ResourceSearch gameResourceSearch();

} // namespace tw::app
