/*
 * Looks after one data file through a run: reads it at start, decides what becomes of it when that
 * fails, and replaces it on later saves. The header's load calls read, then setAside when the
 * bytes do not decode; read itself calls setAside for a file over the size limit. Each path that
 * ends in Kept sets keeping_, and save tests that flag before it touches the disk, so load must
 * come before the first save.
 */
#include "core/RecordFile.h"

#include "core/RecordCodec.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <system_error>

namespace tw {

namespace {

// Far more damaged copies than a player keeps; past this the file is kept where it is.
constexpr int kMaxDamagedCopies = 1000;

// The temporary names writeFileAtomically gives: ".NAME." and six letters or digits.
bool isTemporaryOf(const std::string& candidate, const std::string& name) {
    const std::string prefix = "." + name + ".";
    // For save.dat the prefix is ".save.dat.", 10 characters, so a match has exactly 16;
    // .save.dat.old.aB3x9Z has 20 and is left alone.
    if (candidate.size() != prefix.size() + 6 || !candidate.starts_with(prefix)) {
        return false;
    }
    for (std::size_t i = prefix.size(); i < candidate.size(); ++i) {
        // The cast matters: isalnum is undefined for negative values, which the bytes of a
        // non-ASCII name become where char is signed.
        if (std::isalnum(static_cast<unsigned char>(candidate[i])) == 0) {
            return false;
        }
    }
    return true;
}

} // namespace

RecordFile::RecordFile(std::filesystem::path path, std::string fallback)
    : path_(std::move(path)), fallback_(std::move(fallback)) {}

std::filesystem::path RecordFile::damagedPath(int n) const {
    std::string name = path_.string() + ".damaged";
    if (n > 0) {
        // Two appends: GCC 12 at -O3 warns falsely on "." + std::to_string(n).
        name += '.';
        name += std::to_string(n);
    }
    return name;
}

std::optional<RecordFile::Start> RecordFile::read(std::optional<std::vector<std::uint8_t>>& bytes,
                                                  const Log& log) {
    keeping_ = false;
    refusalReported_ = false;
    // Comes before the test for a first run, so leftovers go even if no save was ever completed.
    removeStaleTemporaries(log);
    const std::string name = path_.filename().string();
    std::error_code error;
    // Does not follow links, so a link to nothing counts as present and ends as Kept, not as a
    // first run whose defaults get saved.
    if (std::filesystem::symlink_status(path_, error).type() ==
        std::filesystem::file_type::not_found) {
        return Start::FirstRun;
    }
    log.info("Path " + path_.string());
    serial::FileRead file = serial::readRegularFile(path_, kMaxSaveFileBytes);
    switch (file.outcome) {
    case serial::FileRead::Outcome::Read:
        bytes = std::move(file.bytes);
        return std::nullopt;
    case serial::FileRead::Outcome::TooLong:
        return setAside(file.error, log);
    case serial::FileRead::Outcome::Missing: // a link to nothing: its file may come back
    case serial::FileRead::Outcome::Unreadable:
        break;
    }
    keeping_ = true;
    log.report(LogLevel::Error, name + " cannot be read (" + file.error + "); playing from " +
                                    fallback_ + " without saving over it");
    return Start::Kept;
}

RecordFile::Start RecordFile::setAside(const std::string& reason, const Log& log) {
    const std::string name = path_.filename().string();
    int error = EEXIST;
    // Just a taken name leads to another try: with .damaged and .damaged.1 present, n = 2
    // succeeds. Any other error ends the loop at once, and 1000 taken names leave EEXIST in place;
    // both cases end as Kept.
    for (int n = 0; n < kMaxDamagedCopies && error == EEXIST; ++n) {
        const std::filesystem::path kept = damagedPath(n);
        // Never over an older copy: each one may hold progress the player wants back.
        if (::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, kept.c_str(), RENAME_NOREPLACE) == 0) {
            log.report(LogLevel::Warning, name + " cannot be read (" + reason + "); kept as " +
                                              kept.filename().string() + ", starting again from " +
                                              fallback_);
            return Start::SetAside;
        }
        error = errno;
    }
    keeping_ = true;
    log.report(LogLevel::Error, name + " cannot be read (" + reason + ") nor moved aside (" +
                                    std::strerror(error) + "); playing from " + fallback_ +
                                    " without saving over it");
    return Start::Kept;
}

void RecordFile::removeStaleTemporaries(const Log& log) const {
    std::error_code error;
    const std::string name = path_.filename().string();
    for (const auto& entry : std::filesystem::directory_iterator(path_.parent_path(), error)) {
        const std::string candidate = entry.path().filename().string();
        // Links and directories with a matching name stay, and the message appears only if remove
        // did delete the file.
        if (isTemporaryOf(candidate, name) &&
            entry.symlink_status(error).type() == std::filesystem::file_type::regular &&
            std::filesystem::remove(entry.path(), error)) {
            log.info("removed " + candidate + ", left by a save that was cut short");
        }
    }
}

bool RecordFile::holds(std::span<const std::uint8_t> bytes) const {
    const serial::FileRead file = serial::readRegularFile(path_, kMaxSaveFileBytes);
    // With four iterators equal compares the lengths too, so a file that merely begins with these
    // bytes does not match.
    return file.outcome == serial::FileRead::Outcome::Read &&
           std::equal(file.bytes.begin(), file.bytes.end(), bytes.begin(), bytes.end());
}

bool RecordFile::save(std::span<const std::uint8_t> bytes, const Log& log) {
    const std::string name = path_.filename().string();
    if (keeping_) {
        if (!refusalReported_) {
            refusalReported_ = true;
            log.report(LogLevel::Error, name + " not saved: the file found at start is kept as "
                                               "it was, so no save of this run replaces it");
        }
        return false;
    }
    // A failure here needs no report of its own: without the directory the write below fails and
    // gives the reason.
    std::error_code ignored;
    std::filesystem::create_directories(path_.parent_path(), ignored);
    if (const auto written = serial::writeFileAtomically(path_, bytes); !written) {
        log.report(LogLevel::Error, name + " not saved (" + written.error() + ")");
        return false;
    }
    return true;
}

} // namespace tw
