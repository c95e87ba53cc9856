#pragma once

#include <iosfwd>

namespace tw::app {

// Exit codes of the `tarnwheel` command.
enum ExitCode : int {
    kExitOk = 0,
    kExitFailure = 1,  // the command was understood but could not do its job
    kExitBadUsage = 2, // unknown option, missing argument, value out of range
};

// Parses the command line and runs the chosen subcommand. Errors are one line on `err`.
int runCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

} // namespace tw::app
