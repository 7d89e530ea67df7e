// Which ending of a command-line run its exit status tells, when several come together.
#include "app/exit_status.h"

#include <gtest/gtest.h>

#include <csignal>

namespace app {
namespace {

// A failed write gives kExitFailed whatever else happened, a signal included. With the write done,
// a signal gives 128 plus its number (SIGINT 2 gives 130, SIGTERM 15 gives 143). Without a signal,
// a verification gives kExitVerification even over a failed or unrecognised page; either of those
// alone gives kExitFailed; none gives kExitDone.
TEST(ExitStatus, AFailedWriteWinsOverAllThenAStopThenAVerificationThenAFailedOrUnrecognisedPage) {
    struct Case {
        bool written;
        bool pageFailed;
        bool notAResultPage;
        bool verification;
        int signal;
        int status;
    } cases[] = {
        {true, false, false, false, 0, kExitDone},
        {true, true, false, false, 0, kExitFailed},
        {true, false, false, true, 0, kExitVerification},
        {true, true, false, true, 0, kExitVerification},
        {true, false, false, false, SIGINT, 130},
        {true, false, false, false, SIGTERM, 143},
        {true, true, false, true, SIGINT, 130},
        {true, true, false, true, SIGTERM, 143},
        {true, false, false, true, SIGTERM, 143},
        {true, false, true, false, 0, kExitFailed},
        {true, true, true, true, 0, kExitVerification},
        {true, false, true, false, SIGINT, 130},
        {false, false, true, false, 0, kExitFailed},
        {false, false, false, false, 0, kExitFailed},
        {false, true, false, true, 0, kExitFailed},
        {false, false, false, true, 0, kExitFailed},
        {false, false, false, false, SIGINT, kExitFailed},
        {false, true, false, true, SIGTERM, kExitFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "written " << c.written << ", page failed " << c.pageFailed << ", no result page "
                     << c.notAResultPage << ", verification " << c.verification << ", signal " << c.signal);
        // Only the three flags the status depends on are set; the outcome's other fields keep
        // their defaults.
        search::RunOutcome outcome;
        outcome.PageFailed = c.pageFailed;
        outcome.NotAResultPage = c.notAResultPage;
        outcome.VerificationAsked = c.verification;
        EXPECT_EQ(ExitStatus(c.written, outcome, c.signal), c.status);
    }
}

}  // namespace
}  // namespace app
