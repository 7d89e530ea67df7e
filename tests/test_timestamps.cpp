// Timestamps from local date-times: the same count in every time zone, clamped at the 32-bit ends.
#include "search/timestamps.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

namespace search {
namespace {

// Sets TZ for the scope and restores the former value.
class ScopedTimeZone {
public:
    // Keeps the old TZ before overwriting it. tzset makes the C library's local-time functions
    // read the new zone at once.
    explicit ScopedTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            former_ = old;
        }
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedTimeZone() {
        if (former_) {
            ::setenv("TZ", former_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

private:
    // Empty when TZ was unset, so the destructor unsets it instead of setting an empty value.
    std::optional<std::string> former_;
};

// The offsets are zero, whole hours either way, a quarter-hour offset and a half-hour daylight
// shift; every expected count must hold in each.
constexpr const char* kZones[] = {"UTC", "Asia/Shanghai", "America/New_York", "Pacific/Chatham",
                                  "Australia/Lord_Howe"};

}  // namespace

// The date-time counts as a calendar value less eight hours, whatever TZ says: 1970-01-01 08:00:00
// is 0, one second earlier is -1, and midnight is -28800 (8 × 3600).
TEST(Timestamps, CountsSecondsFromTheEpochInLocalCalendarTermsInEveryZone) {
    struct Case {
        DateTime value;
        std::string text;
    } cases[] = {
        {{1970, 1, 1, 8, 0, 0}, "0"},
        {{1970, 1, 1, 7, 59, 59}, "-1"},
        {{1970, 1, 1, 0, 0, 0}, "-28800"},
        {{2019, 10, 2, 15, 6, 40}, "1570000000"},
        {{2019, 10, 1, 15, 6, 40}, "1569913600"},
        {{2001, 9, 9, 9, 46, 40}, "1000000000"},
        {{2000, 2, 29, 12, 0, 0}, "951796800"},
        {{2038, 1, 19, 11, 14, 7}, "2147483647"},
        {{1901, 12, 14, 4, 45, 52}, "-2147483648"},
        {{1938, 4, 25, 6, 13, 20}, "-1000000000"},
    };
    for (const char* zone : kZones) {
        ScopedTimeZone scoped(zone);
        for (const auto& c : cases) {
            EXPECT_EQ(UnixTimeOf(c.value), c.text) << zone << " " << c.value.Year;
        }
    }
}

// Counts past either 32-bit end clamp instead of wrapping. One second after 2038-01-19 11:14:07
// already gives INT32_MAX, and year 100 gives INT32_MIN.
TEST(Timestamps, ClampsCountsOutsideThe32BitRange) {
    struct Case {
        DateTime value;
        std::int32_t seconds;
    } cases[] = {
        {{2038, 1, 19, 11, 14, 8}, std::numeric_limits<std::int32_t>::max()},
        {{9999, 12, 31, 23, 59, 59}, std::numeric_limits<std::int32_t>::max()},
        {{1901, 12, 14, 4, 45, 51}, std::numeric_limits<std::int32_t>::min()},
        {{100, 1, 1, 0, 0, 0}, std::numeric_limits<std::int32_t>::min()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TimestampOf(c.value), c.seconds) << c.value.Year;
    }
    // The clamped ends print whole: the service never gets a number cut short.
    EXPECT_EQ(UnixTimeOf({100, 1, 1, 0, 0, 0}), "-2147483648");
}

TEST(Timestamps, NowIsTheLocalClockReadingCountedFromTheLocalEpoch) {
    for (const char* zone : kZones) {
        ScopedTimeZone scoped(zone);
        const std::time_t before = std::time(nullptr);
        const long long now = std::stoll(UnixTimeNow());
        const std::time_t after = std::time(nullptr);
        // Local clock reading minus 08:00 of 1970-01-01 local: Unix time plus the zone's offset at
        // that moment, less eight hours.
        std::tm local{};
        ::localtime_r(&before, &local);
        // tm_gmtoff is the offset east of UTC in seconds. Reading it at both ends bounds the
        // result even when the offset changes between the two clock reads. For example, New York
        // (-18000) with before = 1000 expects 1000 - 18000 - 28800 = -45800.
        const long long expectedBefore = before + local.tm_gmtoff - 8 * 3600;
        ::localtime_r(&after, &local);
        const long long expectedAfter = after + local.tm_gmtoff - 8 * 3600;
        EXPECT_GE(now, expectedBefore) << zone;
        EXPECT_LE(now, expectedAfter) << zone;
    }
}

// At UTC+8 the zone's offset cancels the eight hours taken off, so the result must lie between the
// two time() readings.
TEST(Timestamps, NowEqualsUnixTimeOnAClockAtUtcPlusEight) {
    ScopedTimeZone scoped("Asia/Shanghai");
    const std::time_t before = std::time(nullptr);
    const long long now = std::stoll(UnixTimeNow());
    const std::time_t after = std::time(nullptr);
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);
}

}  // namespace search
