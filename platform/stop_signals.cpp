// The stop signals over signalfd: blocked for the thread that makes the instance (and every thread
// it starts later), and read when the program asks.
#include "platform/stop_signals.h"

#include <poll.h>
#include <pthread.h>
#include <sys/signalfd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace platform::stop {
namespace {

sigset_t StopSet() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

sigset_t BlockStopSignals() {
    const sigset_t stops = StopSet();
    sigset_t former;
    pthread_sigmask(SIG_BLOCK, &stops, &former);
    return former;
}

int StopSignalDescriptor() {
    const sigset_t stops = StopSet();
    return ::signalfd(-1, &stops, SFD_NONBLOCK | SFD_CLOEXEC);
}

}  // namespace

StopSignals::StopSignals() : former_(BlockStopSignals()), fd_(StopSignalDescriptor()) {
    // Without the descriptor no one would read them: Ctrl-C had better end the program as usual.
    if (!fd_.Valid()) {
        pthread_sigmask(SIG_SETMASK, &former_, nullptr);
    }
}

StopSignals::~StopSignals() {
    Received();
    fd_.Close();
    pthread_sigmask(SIG_SETMASK, &former_, nullptr);
}

int StopSignals::Received() {
    signalfd_siginfo info{};
    while (fd_.Valid() && ::read(fd_.Get(), &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
        if (received_ == 0) {
            received_ = static_cast<int>(info.ssi_signo);
        }
    }
    return received_;
}

void StopSignals::Wait(int milliseconds) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(milliseconds);
    if (!fd_.Valid()) {
        std::this_thread::sleep_until(end);
        return;
    }
    while (Received() == 0) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0) {
            return;
        }
        pollfd watched{fd_.Get(), POLLIN, 0};
        // A signal of another kind ends the poll early; the loop then waits for the rest.
        if (::poll(&watched, 1, static_cast<int>(left)) < 0 && errno != EINTR) {
            std::this_thread::sleep_until(end);
            return;
        }
    }
}

}  // namespace platform::stop
