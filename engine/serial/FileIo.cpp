/*
 * Reads whole regular files under a size limit and replaces files by way of a temporary one, using
 * POSIX calls directly. Failures come back as values whose message names the action, the path and
 * the system's reason. A small descriptor owner closes files on every return path, so the
 * functions can leave early at any step.
 */
#include "engine/serial/FileIo.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace tw::serial {

namespace {

Error failure(const std::string& what, const std::filesystem::path& path, int error) {
    return Error{"cannot " + what + " " + path.string() + ": " + std::strerror(error)};
}

// Sole owner of a descriptor; a negative one means the open failed and is not closed.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }
    // Closing can report a late write error, so it is checked rather than left to the destructor.
    int close() {
        const int result = ::close(fd_);
        // Cleared even when closing failed, so the destructor does not close the same number
        // again, which might by then belong to another file.
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

// One write may take only part of the bytes, so the rest is offered again until none is left. A
// call interrupted by a signal is repeated. On false, errno still holds the reason.
bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace

FileRead readRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
    using Outcome = FileRead::Outcome;
    // Only ENOENT counts as missing; every other error means something may be there.
    const auto unreadable = [&](const std::string& what, int error) {
        return FileRead{error == ENOENT ? Outcome::Missing : Outcome::Unreadable,
                        {},
                        failure(what, path, error).message};
    };
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) {
        return unreadable("open", errno);
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        return unreadable("examine", errno);
    }
    // Comes before the size test because st_size tells the content's length only for a regular
    // file.
    if (!S_ISREG(info.st_mode)) {
        return FileRead{Outcome::Unreadable, {}, path.string() + " is not a regular file"};
    }
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        return FileRead{Outcome::TooLong,
                        {},
                        path.string() + " is " + std::to_string(info.st_size) +
                            " bytes long, more than the " + std::to_string(maxBytes) + " allowed"};
    }
    // The buffer is sized once, so bytes appended after the fstat are not read.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(file.get(), bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return unreadable("read", errno);
        }
        if (got == 0) {
            break; // the file shrank while it was read
        }
        done += static_cast<std::size_t>(got);
    }
    // Cuts off the unread tail when the file ended early, so no filler zeros are passed on as
    // content.
    bytes.resize(done);
    return FileRead{Outcome::Read, std::move(bytes), {}};
}

Result<std::vector<std::uint8_t>> readFileBytes(const std::filesystem::path& path,
                                                std::size_t maxBytes) {
    FileRead read = readRegularFile(path, maxBytes);
    if (read.outcome != FileRead::Outcome::Read) {
        return Error{std::move(read.error)};
    }
    return std::move(read.bytes);
}

Status writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    // A bare name such as save.dat has an empty parent path, which stands for the current folder.
    const std::filesystem::path folder =
        path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    std::string name = path.filename().string();
    name.insert(0, 1, '.');
    name.append(".XXXXXX");
    // For save.dat this gives .save.dat.XXXXXX. mkstemp overwrites the X characters in this very
    // string, so the rename and unlink below use the real name.
    std::string temporary = (folder / name).string();
    FileDescriptor file(::mkstemp(temporary.data()));
    if (file.get() < 0) {
        return failure("create a temporary file in", folder, errno);
    }
    // mkstemp makes the file private; keep the mode of the file it replaces, if any.
    struct stat old {};
    // The mask drops the file type bits that st_mode also carries.
    const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    int error = 0;
    // The steps stop at the first failure, so errno belongs to it. The flush must precede the
    // rename, or a power loss could leave the new name on incomplete data.
    if (::fchmod(file.get(), mode) != 0 || !writeAll(file.get(), bytes) ||
        ::fsync(file.get()) != 0) {
        error = errno;
    }
    // The file is closed whatever happened before, but an earlier error is kept as the one to
    // report.
    if (file.close() != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
        return failure("write", path, error);
    }
    // The rename is only durable once the folder's entry is on disk too.
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0 || ::fsync(dir.get()) != 0) {
        return failure("flush the folder of", path, errno);
    }
    return Done{};
}

} // namespace tw::serial
