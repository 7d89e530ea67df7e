// Ctrl-C and termination requests held back and read as values, and the signal mask put back.
#include "platform/stop_signals.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <unistd.h>

#include <csignal>

namespace platform::stop {
namespace {

bool Blocked(int signal) {
    sigset_t mask;
    pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    return sigismember(&mask, signal) == 1;
}

TEST(StopSignals, NoneHasComeAtFirstAndAWaitRunsItsTime) {
    StopSignals stop;
    stop.Wait(10);
    EXPECT_EQ(stop.Received(), 0);
}

// The process survives each signal, which is read instead, and a wait of an hour ends at once: a
// wait that ran its time would outlast the suite.
TEST(StopSignals, EachStopSignalIsReadInsteadOfEndingTheProcess) {
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        StopSignals stop;
        ASSERT_EQ(::kill(::getpid(), signal), 0);
        stop.Wait(3600 * 1000);
        EXPECT_EQ(stop.Received(), signal);
        ASSERT_EQ(::kill(::getpid(), SIGINT), 0);
        EXPECT_EQ(stop.Received(), signal) << "the first signal stays the one received";
    }
}

TEST(StopSignals, TheSignalsActAsBeforeOnceTheInstanceIsGone) {
    EXPECT_FALSE(Blocked(SIGINT));
    {
        StopSignals stop;
        EXPECT_TRUE(Blocked(SIGINT));
        EXPECT_TRUE(Blocked(SIGTERM));
        // Left unread: the instance takes it in as it goes, so it cannot end the process then.
        ASSERT_EQ(::kill(::getpid(), SIGTERM), 0);
    }
    EXPECT_FALSE(Blocked(SIGINT));
    EXPECT_FALSE(Blocked(SIGTERM));
}

}  // namespace
}  // namespace platform::stop
