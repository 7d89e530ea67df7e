// The whole-request limit in force: 120 seconds unless a test's scope stands in for it, and 120
// again once that scope has closed. Every request test shortens it, so only this one sees the
// default a user's requests run with.
#include "platform/http_request_limit.h"

#include <gtest/gtest.h>

namespace platform::http {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

TEST(WholeRequestLimit, IsTwoMinutesOutsideATestsScope) {
    EXPECT_EQ(WholeRequestLimit(), seconds(120));
    {
        const testing::ScopedWholeRequestLimit shortened(milliseconds(1500));
        EXPECT_EQ(WholeRequestLimit(), milliseconds(1500));
    }
    EXPECT_EQ(WholeRequestLimit(), seconds(120));
}

}  // namespace
}  // namespace platform::http
