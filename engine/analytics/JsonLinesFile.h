#pragma once

#include <filesystem>
#include <fstream>
#include <string_view>

namespace tw {

class Log;

// An append-only file of one JSON text a line (analytics events, the host's call log). The file
// is opened on the first line; when it cannot be opened or written, that is logged once and every
// later line is dropped, so a full disk or a read-only folder never stops the game.
class JsonLinesFile {
public:
    JsonLinesFile(std::filesystem::path path, const Log& log);

    const std::filesystem::path& path() const { return path_; }
    // False when the line did not reach the file.
    bool append(std::string_view line);

    // A time stamp to the microsecond: the engine's clocks add up float frame times, whose last
    // digits would only be noise in the file.
    static double stamp(double seconds);

private:
    void fail(std::string_view why);

    std::filesystem::path path_;
    const Log& log_;
    std::ofstream out_;
    bool failed_ = false;
};

} // namespace tw
