// The program run from a command line: the window's search, without a window or a display, from the
// arguments to the rows on standard output or in a file.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/stop_request.h"

namespace app {

// Exit statuses besides 128 + the number of the signal that stopped the run.
inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;  // a page failed, or the rows could not be written
inline constexpr int kExitBadArguments = 2;
inline constexpr int kExitVerification = 3;
inline constexpr int kExitSignalBase = 128;

// What a command-line run reads and writes besides its arguments.
struct CommandLineContext {
    std::ostream& Out;                    // the rows without --output; the usage with --help
    std::ostream& Err;                    // the status texts; messages; the usage after bad arguments
    std::filesystem::path ProgramFolder;  // holds config.ini (made when missing), used with --settings alone
    StopRequest& Stop;                    // ends the run as closing the window would
};

// Runs the arguments after the program's name (see UsageText) and returns the exit status: the
// rows are written however the run ended, even when it was stopped (a stop that came before the
// search keeps it from starting); a failed write gives
// kExitFailed; then a stop gives kExitSignalBase + its signal, a verification kExitVerification, a
// failed page kExitFailed, and a run that ended normally kExitDone.
int RunCommandLine(const std::vector<std::string>& arguments, const CommandLineContext& context);

}  // namespace app
