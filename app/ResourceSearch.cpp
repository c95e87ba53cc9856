/*
 * Finds the folder with the game's data by building a short list of candidates and taking the
 * first that holds the scene list. One step gathers the process's environment, executable path and
 * build-time folders; the other searches using only those values and the disk. When no candidate
 * fits, the error lists them all in the order tried.
 */
#include "app/ResourceSearch.h"

#include <cstdlib>
#include <system_error>
#include <vector>

#if !defined(TARNWHEEL_SOURCE_TREE) || !defined(TARNWHEEL_BUILD_TREE) ||                           \
    !defined(TARNWHEEL_INSTALLED_DATA)
#error "the build names the source tree, the build tree and the installed data's relative path"
#endif

namespace tw::app {

namespace {

// Whether `inner` is `outer` or lies below it; both as they resolve on disk.
bool liesWithin(const std::filesystem::path& inner, const std::filesystem::path& outer) {
    std::error_code error;
    const auto a = std::filesystem::weakly_canonical(inner, error);
    const auto b = std::filesystem::weakly_canonical(outer, error);
    if (error || b.empty()) {
        return false;
    }
    const auto relative = a.lexically_relative(b);
    // For /b/build, the path /b/build/bin/game gives "bin/game" and lies within, while /b/other
    // gives "../other" and does not. Equal paths give "." and count as within.
    return !relative.empty() && *relative.begin() != "..";
}

} // namespace

bool holdsGameData(const std::filesystem::path& root) {
    std::error_code error;
    return std::filesystem::is_regular_file(root / "scenes" / "scenes.json", error);
}

ResourceLookup findResourceRoot(const ResourceSearch& search) {
    std::vector<std::filesystem::path> tried;
    // A folder named in the environment is meant: the game never goes past it to other data.
    if (search.environment) {
        tried.push_back(*search.environment);
    } else if (!search.executable.empty()) {
        // With ../share/tarnwheel, the executable /usr/bin/tarnwheel leads to
        // /usr/share/tarnwheel.
        tried.push_back(
            (search.executable.parent_path() / search.installedData).lexically_normal());
        if (!search.buildTree.empty() && liesWithin(search.executable, search.buildTree)) {
            tried.push_back(search.sourceTree);
        }
    }
    for (const auto& place : tried) {
        if (holdsGameData(place)) {
            return {place, {}};
        }
    }
    std::string error = "cannot find the game's data (scenes/scenes.json); looked in ";
    if (tried.empty()) {
        error += "no folder, since the executable's own path is unknown";
    }
    for (std::size_t i = 0; i < tried.size(); ++i) {
        if (i > 0) {
            error += ", ";
        }
        error += tried[i].string();
    }
    error += " (TARNWHEEL_RESOURCE_DIR names the folder holding scenes/ and assets/)";
    return {{}, error};
}

ResourceSearch gameResourceSearch() {
    ResourceSearch search;
    // An empty variable counts as unset, so it does not shut out the other places.
    if (const char* env = std::getenv("TARNWHEEL_RESOURCE_DIR"); env != nullptr && *env != '\0') {
        search.environment = env;
    }
    std::error_code error;
    // On failure the path comes back empty, and the search then has only the environment's folder
    // to try.
    search.executable = std::filesystem::read_symlink("/proc/self/exe", error);
    search.installedData = TARNWHEEL_INSTALLED_DATA;
    search.buildTree = TARNWHEEL_BUILD_TREE;
    search.sourceTree = TARNWHEEL_SOURCE_TREE;
    return search;
}

} // namespace tw::app
