// SIGPIPE ignored for the instance's life.
#include "platform/broken_pipe.h"

namespace platform::stop {

BrokenPipeAsFailedWrite::BrokenPipeAsFailedWrite() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &former_);
}

BrokenPipeAsFailedWrite::~BrokenPipeAsFailedWrite() {
    sigaction(SIGPIPE, &former_, nullptr);
}

}  // namespace platform::stop
