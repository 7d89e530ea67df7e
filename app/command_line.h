// The program run from a command line: the window's search, without a window or a display, from the
// arguments to the rows on standard output or in a file.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/exit_status.h"
#include "app/stop_request.h"
#include "platform/own_files.h"

namespace app {

// What a command-line run reads and writes besides its arguments.
struct CommandLineContext {
    std::ostream& Out;                    // the rows without --output; the usage with --help
    std::ostream& Err;                    // the status texts; messages; the usage after bad arguments
    std::filesystem::path ProgramFolder;  // holds config.ini (made when missing), used with --settings alone
    StopRequest& Stop;                    // ends the run as closing the window would
    platform::files::CommitSteps Commit = {};  // the output file's last steps; tests make them fail
};

// Runs the arguments after the program's name (see UsageText) and returns the exit status
// (ExitStatus, or kExitBadArguments): the rows are written however the run ended, even when it was
// stopped (a stop that came before the search keeps it from starting).
int RunCommandLine(const std::vector<std::string>& arguments, const CommandLineContext& context);

}  // namespace app
