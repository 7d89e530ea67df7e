// A write to a pipe whose reader has gone, as a failed write the program sees and reports, instead
// of the end of the process by SIGPIPE that a script could not tell from a crash.
#pragma once

#include <csignal>

namespace platform::stop {

// While an instance lives, SIGPIPE is ignored and such a write fails with EPIPE.
class BrokenPipeAsFailedWrite {
public:
    BrokenPipeAsFailedWrite();
    // Puts the former handling back.
    ~BrokenPipeAsFailedWrite();
    BrokenPipeAsFailedWrite(const BrokenPipeAsFailedWrite&) = delete;
    BrokenPipeAsFailedWrite& operator=(const BrokenPipeAsFailedWrite&) = delete;

private:
    struct sigaction former_ {};
};

}  // namespace platform::stop
