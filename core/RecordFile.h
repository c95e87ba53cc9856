#pragma once

#include "engine/core/Log.h"
#include "engine/serial/FileIo.h"
#include "engine/serial/Result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tw {

// One data file that holds one record, the player's save or the promotion list: how it is read
// at start, kept aside when damaged and replaced when saved. Both data controllers use it, so
// both files get the same limits and the same care.
//
// Nothing the player had is ever destroyed: a damaged file (read, and found not to be a record)
// is moved to the first free name of NAME.damaged, NAME.damaged.1, NAME.damaged.2, ...; a file
// that cannot be read at all, or a damaged one that cannot be moved, stays where it is and no
// save of this run replaces it.
class RecordFile {
public:
    // How the controller goes on after `load`.
    enum class Start {
        Read,     // the record came from the file
        FirstRun, // there was no file: build the defaults and save them
        SetAside, // the damaged file was moved aside: build the defaults and save them
        Kept,     // the file stays as it is: play from the defaults, which are not saved
    };

    // `fallback` names what the game goes on from, for the messages ("the first-run record").
    RecordFile(std::filesystem::path path, std::string fallback);

    const std::filesystem::path& path() const { return path_; }
    // The name the n-th damaged copy is kept under (0: NAME.damaged).
    std::filesystem::path damagedPath(int n = 0) const;

    // Removes temporary files of this file's atomic saves that a killed game left behind, reads
    // the file and decodes it into `record`.
    template <class Record>
    Start load(Record& record,
               serial::Result<Record> (*decode)(std::span<const std::uint8_t> bytes),
               const Log& log) {
        std::optional<std::vector<std::uint8_t>> bytes;
        if (const std::optional<Start> start = read(bytes, log)) {
            return *start;
        }
        auto decoded = decode(*bytes);
        if (!decoded) {
            return setAside(decoded.error(), log);
        }
        record = std::move(decoded.value());
        return Start::Read;
    }

    // Replaces the file with `bytes` atomically; refused while a file is kept. A failure is
    // reported in one line whatever the log switch says, and the old file stays.
    bool save(std::span<const std::uint8_t> bytes, const Log& log);

    // No save replaces the file in this run.
    bool keeping() const { return keeping_; }
    // The file holds exactly `bytes` now.
    bool holds(std::span<const std::uint8_t> bytes) const;

private:
    // The file's bytes in `bytes`, or how to start when there are none to decode.
    std::optional<Start> read(std::optional<std::vector<std::uint8_t>>& bytes, const Log& log);
    Start setAside(const std::string& reason, const Log& log);
    void removeStaleTemporaries(const Log& log) const;

    std::filesystem::path path_;
    std::string fallback_;
    bool keeping_ = false;
    bool refusalReported_ = false;
};

} // namespace tw
