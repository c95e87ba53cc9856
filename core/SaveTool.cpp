/*
 * Joins file access, the binary codec and the JSON form into two commands, one for each direction.
 * Each step runs only if the one before succeeded, so output or the file is touched last.
 */
#include "core/SaveTool.h"

#include "core/RecordJson.h"
#include "engine/serial/FileIo.h"

#include <istream>
#include <iterator>
#include <ostream>
#include <string>

namespace tw {

serial::Status showSaveFile(const std::filesystem::path& file, std::ostream& out) {
    const auto bytes = serial::readFileBytes(file, kMaxSaveFileBytes);
    if (!bytes) {
        return serial::Error{bytes.error()};
    }
    const auto record = decodeSaveRecord(bytes.value());
    if (!record) {
        return serial::Error{file.string() + ": " + record.error()};
    }
    const auto json = recordToJson(record.value());
    if (!json) {
        return serial::Error{file.string() + ": " + json.error()};
    }
    out << json.value() << std::flush;
    return serial::Done{};
}

serial::Status writeSaveFile(const std::filesystem::path& file, std::istream& in) {
    std::string text;
    char buffer[4096];
    // The last, short read fails but still delivers bytes, hence the gcount test: 5000 bytes
    // arrive as 4096 and then 904.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (text.size() > kMaxSaveFileBytes) {
            return serial::Error{"the JSON on standard input is longer than " +
                                 std::to_string(kMaxSaveFileBytes) + " bytes"};
        }
    }
    // End of input sets the fail bit too, so only the bad bit marks a real read error.
    if (in.bad()) {
        return serial::Error{"cannot read standard input"};
    }
    const auto record = recordFromJson(text);
    if (!record) {
        return serial::Error{record.error()};
    }
    return serial::writeFileAtomically(file, encodeRecord(record.value()));
}

} // namespace tw
