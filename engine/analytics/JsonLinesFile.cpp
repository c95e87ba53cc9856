/*
 * Appends lines through a raw descriptor that open() obtains on the first append(). Trouble in
 * either method goes to fail(), which drops the descriptor and sets failed_; from then on append()
 * returns at its first check without touching the disk.
 */
#include "engine/analytics/JsonLinesFile.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace tw {

JsonLinesFile::JsonLinesFile(std::filesystem::path path, const Log& log)
    : path_(std::move(path)), log_(log) {}

JsonLinesFile::~JsonLinesFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool JsonLinesFile::open() {
    // An error here is ignored because the ::open below then fails as well and reports the reason.
    std::error_code ignored;
    std::filesystem::create_directories(path_.parent_path(), ignored);
    // O_NONBLOCK makes a pipe without a reader fail with ENXIO instead of blocking the caller.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                 0644);
    if (fd_ < 0) {
        // Saved first, since building the message may itself change errno.
        const int error = errno;
        // A pipe with no reader, or a device without its driver, refuses at once.
        fail(error == ELOOP ? path_.string() + " is a symbolic link, which is not followed"
             : error == ENXIO
                 ? path_.string() + " is not a regular file"
                 : "cannot open " + path_.string() + " (" + std::strerror(error) + ")");
        return false;
    }
    struct stat info {};
    // Asks about the opened descriptor, not the path, so the answer concerns the very file that
    // will be written. A pipe that has a reader opens without error and is caught here.
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        fail(path_.string() + " is not a regular file");
        return false;
    }
    return true;
}

bool JsonLinesFile::append(std::string_view line) {
    if (failed_ || (fd_ < 0 && !open())) {
        return false;
    }
    // One write a line, flushed at once: the lines are few, and a crash must not lose the ones
    // before it.
    std::string text(line);
    text += '\n';
    std::string_view rest = text;
    // A write may take only part of the text: if 60 of 100 bytes go out, the next round sends the
    // remaining 40.
    while (!rest.empty()) {
        const ssize_t written = ::write(fd_, rest.data(), rest.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            fail("cannot write " + path_.string() + " (" + std::strerror(errno) + ")");
            return false;
        }
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

double JsonLinesFile::stamp(double seconds) {
    // For example 1.23456789 is scaled to 1234567.89, rounded to 1234568 and comes back as
    // 1.234568.
    return std::round(seconds * 1e6) / 1e6;
}

void JsonLinesFile::fail(const std::string& why) {
    failed_ = true;
    if (fd_ >= 0) {
        ::close(fd_);
        // Reset so that the destructor does not close the same descriptor number again.
        fd_ = -1;
    }
    log_.warning(why + "; its lines are dropped from now on");
}

} // namespace tw
