// Which ending of a command-line run its exit status tells, when several come together.
#include "app/exit_status.h"

#include <gtest/gtest.h>

#include <csignal>

namespace app {
namespace {

TEST(ExitStatus, AFailedWriteWinsOverAllThenAStopThenAVerificationThenAFailedPage) {
    struct Case {
        bool written;
        bool pageFailed;
        bool verification;
        int signal;
        int status;
    } cases[] = {
        {true, false, false, 0, kExitDone},
        {true, true, false, 0, kExitFailed},
        {true, false, true, 0, kExitVerification},
        {true, true, true, 0, kExitVerification},
        {true, false, false, SIGINT, 130},
        {true, false, false, SIGTERM, 143},
        {true, true, true, SIGINT, 130},
        {true, true, true, SIGTERM, 143},
        {true, false, true, SIGTERM, 143},
        {false, false, false, 0, kExitFailed},
        {false, true, true, 0, kExitFailed},
        {false, false, true, 0, kExitFailed},
        {false, false, false, SIGINT, kExitFailed},
        {false, true, true, SIGTERM, kExitFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "written " << c.written << ", page failed " << c.pageFailed
                                        << ", verification " << c.verification << ", signal " << c.signal);
        search::RunOutcome outcome;
        outcome.PageFailed = c.pageFailed;
        outcome.VerificationAsked = c.verification;
        EXPECT_EQ(ExitStatus(c.written, outcome, c.signal), c.status);
    }
}

}  // namespace
}  // namespace app
