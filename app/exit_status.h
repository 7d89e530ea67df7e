// The exit status of a command-line run, from how its search ended and whether its rows were written.
#pragma once

#include "search/search_run.h"

namespace app {

// Exit statuses besides 128 + the number of the signal that stopped the run.
inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;  // a page failed, or the rows could not be written
inline constexpr int kExitBadArguments = 2;
inline constexpr int kExitVerification = 3;
inline constexpr int kExitSignalBase = 128;

// A failed write of the rows gives kExitFailed whatever else happened, since any other status tells
// a script that the rows are there; then a stop gives kExitSignalBase + `stopSignal` (0: none came),
// a verification kExitVerification, a failed page or an answer that is no result page kExitFailed,
// and a run that ended normally kExitDone.
int ExitStatus(bool rowsWritten, const search::RunOutcome& outcome, int stopSignal);

}  // namespace app
