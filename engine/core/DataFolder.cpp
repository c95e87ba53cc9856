/*
 * Picks the folder for the game's files from the option, then the environment, then the working
 * folder, and holds an flock on a file in it for the lock object's lifetime. A lock that cannot be
 * taken leaves its reason in refusal(), while a file that cannot be opened is just logged.
 */
#include "engine/core/DataFolder.h"

#include "engine/core/Engine.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tw {

namespace {

// A variable set to an empty string counts as unset, so the search goes on to the next candidate.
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
    // The XDG rules say a relative path there is to be ignored.
    if (auto xdg = envPath("XDG_DATA_HOME"); xdg && xdg->is_absolute()) {
        return *xdg / "tarnwheel";
    }
    if (auto home = envPath("HOME")) {
        return *home / ".local" / "share" / "tarnwheel";
    }
    // No home at all (a bare service account): keep the files beside the working folder.
    return std::filesystem::current_path() / "tarnwheel-data";
}

DataFolderLock::DataFolderLock(Engine& engine) {
    const std::filesystem::path file = engine.dataFolder() / kFileName;
    // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link, and
    // O_CLOEXEC keeps a program started by exec from inheriting the descriptor and with it the
    // lock.
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        engine.log().warning("cannot open " + file.string() + " (" + std::strerror(errno) +
                             "); the data folder is not locked");
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        // Copied at once, because building the message below may change errno.
        const int error = errno;
        refusal_ = error == EWOULDBLOCK
                       ? "the data folder " + engine.dataFolder().string() +
                             " is in use by another game; give this one its own with --data-dir"
                       : "cannot lock " + file.string() + " (" + std::strerror(error) + ")";
    }
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

} // namespace tw
