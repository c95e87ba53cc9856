#pragma once

#include "app/Cli.h"

#include <sstream>
#include <string>
#include <vector>

namespace tw::test {

// What one run of the command line gave back.
struct CliResult {
    int code;
    std::string out;
    std::string err;
};

// Runs `tarnwheel ARGS...` in this process, capturing both output streams.
inline CliResult runWith(std::vector<std::string> args) {
    args.insert(args.begin(), "tarnwheel");
    std::vector<const char*> argv;
    for (const auto& a : args) {
        argv.push_back(a.c_str());
    }
    std::ostringstream out;
    std::ostringstream err;
    const int code = tw::app::runCli(static_cast<int>(argv.size()), argv.data(), out, err);
    return {code, out.str(), err.str()};
}

} // namespace tw::test
