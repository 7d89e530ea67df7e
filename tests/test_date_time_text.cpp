// The date-time text of the settings file, written and read.
#include "search/date_time_text.h"

#include <gtest/gtest.h>

#include "tests/support/program_text.h"

namespace search {
using testsupport::Gb;

// Year, month and day are always written. Time parts are written up to the last nonzero one, so
// 8:00:03 writes hour, a zero minute and seconds, 8:00:00 writes only the hour, and 0:07 writes
// hour 0 and minute 7. Reading each text back gives the same value.
TEST(DateTimeText, WritesTheTimeOfDayOnlyAsFarAsItIsNotZero) {
    struct Case {
        DateTime value;
        std::string utf8;
    } cases[] = {
        {{2019, 10, 12, 0, 0, 0}, "2019年10月12日"},
        {{2019, 10, 12, 8, 5, 0}, "2019年10月12日8时5分"},
        {{2019, 10, 12, 8, 0, 3}, "2019年10月12日8时0分3秒"},
        {{2019, 10, 12, 8, 0, 0}, "2019年10月12日8时"},
        {{2019, 1, 2, 0, 7, 0}, "2019年1月2日0时7分"},
        {{100, 1, 1, 0, 0, 0}, "100年1月1日"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateTimeText(c.value), Gb(c.utf8)) << c.utf8;
        EXPECT_EQ(ReadDateTimeText(Gb(c.utf8)), c.value) << c.utf8;
    }
}

// Dashes, slashes, dots, colons and the unit characters all work as separators, even mixed.
// Missing time fields read as zero, and years from 100 to 9999 are accepted.
TEST(DateTimeText, ReadsTheSeparatorForms) {
    struct Case {
        std::string utf8;
        DateTime value;
    } cases[] = {
        {"2019-10-12", {2019, 10, 12, 0, 0, 0}},
        {"2019/10/12", {2019, 10, 12, 0, 0, 0}},
        {"2019.10.12", {2019, 10, 12, 0, 0, 0}},
        {"2019:10:12", {2019, 10, 12, 0, 0, 0}},
        {"2019-10-12 08:05:03", {2019, 10, 12, 8, 5, 3}},
        {"2019/1/2 8:05", {2019, 1, 2, 8, 5, 0}},
        {"2019-10-12 8", {2019, 10, 12, 8, 0, 0}},
        {"2019年10-12日08:05:03秒", {2019, 10, 12, 8, 5, 3}},
        {"2019-10-12-23-59-59", {2019, 10, 12, 23, 59, 59}},
        {"2000-02-29", {2000, 2, 29, 0, 0, 0}},
        {"9999-12-31 23:59:59", {9999, 12, 31, 23, 59, 59}},
        {"100-1-1", {100, 1, 1, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadDateTimeText(Gb(c.utf8)), c.value) << c.utf8;
    }
}

// Anything rejected reads as kEarliestDateTime: a year outside four or three digits, out-of-range
// months, days or times, a day past the month's end, extra fields or digits, a leading blank or
// sign, a blank used as a separator, and two separators in a row.
TEST(DateTimeText, ReadsAnythingInvalidAsTheEarliestDateTime) {
    const char* cases[] = {
        "",
        "abc",
        "2019",
        "2019-10",
        "2019-10-",
        "99-10-12",     // year below 100
        "12019-10-12",  // five-digit year
        "2019-13-01",   // month 13
        "2019-00-01",
        "2019-02-30",  // 30 February
        "1900-02-29",  // not a leap year
        "2019-10-32",
        "2019-10-12 24:00",  // hour 24
        "2019-10-12 23:60",  // minute 60
        "2019-10-12 23:59:60",
        "2019-10-123",
        "2019-10-12 08:05:03:01",
        "2019-10-12x",
        " 2019-10-12",
        "2019 10 12",
        "-2019-10-12",
        "2019年10月12日 8时",  // 日 and a blank: two separators in a row
    };
    for (const char* text : cases) {
        EXPECT_EQ(ReadDateTimeText(text), kEarliestDateTime) << text;
    }
}

}  // namespace search
