// Ctrl-C (SIGINT) and termination requests (SIGTERM) as something the program looks at when it
// chooses, instead of an end of the process on the spot: while an instance lives, the two signals are
// held back and read from a descriptor, so a run can stop at its next event-processing point and
// still hand on what it has. Make it on the main thread before any other thread starts: threads
// started later hold the signals back too, and none is left to take one with the default action.
#pragma once

#include <csignal>

#include "platform/file_descriptor.h"

namespace platform::stop {

class StopSignals {
public:
    StopSignals();
    // Takes in a signal still pending, then lets the signals act as usual again.
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The number of the first stop signal read, 0 while none has come.
    int Received();

    // Waits `milliseconds`, less when a stop signal comes or has come, without using the processor.
    void Wait(int milliseconds);

private:
    sigset_t former_;  // the mask before, put back at the end
    FileDescriptor fd_;
    int received_ = 0;
};

}  // namespace platform::stop
