// The order in which the endings of a command-line run win over each other.
#include "app/exit_status.h"

namespace app {

int ExitStatus(bool rowsWritten, const search::RunOutcome& outcome, int stopSignal) {
    if (!rowsWritten) {
        return kExitFailed;
    }
    if (stopSignal != 0) {
        return kExitSignalBase + stopSignal;
    }
    if (outcome.VerificationAsked) {
        return kExitVerification;
    }
    return outcome.PageFailed || outcome.NotAResultPage ? kExitFailed : kExitDone;
}

}  // namespace app
