// The date-time text of the settings file, both ways.
#include "search/date_time_text.h"

#include <optional>

#include "platform/codepage.h"
#include "search/text_to_integer.h"
#include "text/decimal_digits.h"

namespace search {

namespace {

// The unit characters in program text.
struct UnitTexts {
    std::string Year, Month, Day, Hour, Minute, Second;
};

// Converted on first use and kept for the rest of the run, so every read and write compares
// against the same program text.
const UnitTexts& Units() {
    using platform::codepage::Utf8ToText;
    static const UnitTexts kUnits{Utf8ToText("年"), Utf8ToText("月"), Utf8ToText("日"),
                                  Utf8ToText("时"), Utf8ToText("分"), Utf8ToText("秒")};
    return kUnits;
}

// Reads a text field by field; every read either consumes what it accepts or nothing.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool AtEnd() const { return pos_ == text_.size(); }

    // One to `maxDigits` digits, not followed by another digit.
    std::optional<int> Number(std::size_t maxDigits) {
        std::string_view rest = text_.substr(pos_);
        text::DigitRun run = text::ReadDigits(rest, maxDigits);
        // A longer run is refused rather than split: with maxDigits 4, the text 20190年 gives
        // nothing instead of year 2019 followed by a stray 0.
        if (run.Length == 0 || (run.Length < rest.size() && text::IsAsciiDigit(rest[run.Length]))) {
            return std::nullopt;
        }
        pos_ += run.Length;
        return static_cast<int>(run.Value);
    }

    // The unit character, one of the ASCII separators, or a space where `spaceToo` allows it.
    bool Separator(std::string_view unit, bool spaceToo = false) {
        if (text_.substr(pos_).starts_with(unit)) {
            pos_ += unit.size();
            return true;
        }
        if (pos_ < text_.size()) {
            char c = text_[pos_];
            if (c == '-' || c == '/' || c == '.' || c == ':' || (spaceToo && c == ' ')) {
                ++pos_;
                return true;
            }
        }
        return false;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is 1 to 12 here: IsValid checks the month range first, and && keeps this call from
    // running for any other month.
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsValid(const DateTime& v) {
    // Parsing accepts any digits; ranges are judged only here, after the whole text is read, so
    // 2019年2月29日 parses and then fails, as 2019 is no leap year.
    return v.Year >= 100 && v.Year <= 9999 && v.Month >= 1 && v.Month <= 12 && v.Day >= 1 &&
           v.Day <= DaysInMonth(v.Year, v.Month) && v.Hour >= 0 && v.Hour <= 23 && v.Minute >= 0 &&
           v.Minute <= 59 && v.Second >= 0 && v.Second <= 59;
}

// The time of day after the date: hour, then optionally minute and second, each with an optional
// closing unit after the last field read.
bool ReadTimeOfDay(Reader& reader, DateTime& value) {
    auto hour = reader.Number(2);
    if (!hour) {
        return false;
    }
    value.Hour = *hour;
    // A time without a separator after the hour, or one whose separator ends the text, stops here:
    // 8时 and 8 both give hour 8, with minute and second left 0.
    if (!reader.Separator(Units().Hour) || reader.AtEnd()) {
        return true;
    }
    auto minute = reader.Number(2);
    if (!minute) {
        return false;
    }
    value.Minute = *minute;
    if (!reader.Separator(Units().Minute) || reader.AtEnd()) {
        return true;
    }
    auto second = reader.Number(2);
    if (!second) {
        return false;
    }
    value.Second = *second;
    // The closing unit after the seconds is optional; anything left over is refused by
    // ParseDateTime's end check.
    reader.Separator(Units().Second);
    return true;
}

std::optional<DateTime> ParseDateTime(std::string_view text) {
    Reader reader(text);
    // Zeroed so that time fields absent from the text read as midnight.
    DateTime value{};
    auto year = reader.Number(4);
    if (!year || !reader.Separator(Units().Year)) {
        return std::nullopt;
    }
    auto month = reader.Number(2);
    if (!month || !reader.Separator(Units().Month)) {
        return std::nullopt;
    }
    auto day = reader.Number(2);
    if (!day) {
        return std::nullopt;
    }
    value.Year = *year;
    value.Month = *month;
    value.Day = *day;
    // Without a separator after the day the text must end there; a separator at the very end, as
    // the written form's trailing 日, leaves the time at 0.
    if (reader.Separator(Units().Day, true) && !reader.AtEnd() && !ReadTimeOfDay(reader, value)) {
        return std::nullopt;
    }
    if (!reader.AtEnd()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::string DateTimeText(const DateTime& value) {
    const UnitTexts& units = Units();
    std::string text = NumberText(value.Year) + units.Year + NumberText(value.Month) + units.Month +
                       NumberText(value.Day) + units.Day;
    // Writing stops at the last non-zero field, but zero fields before it are still written:
    // 8:00:03 gives 8时0分3秒, 0:05 gives 0时5分.
    if (value.Second != 0) {
        text += NumberText(value.Hour) + units.Hour + NumberText(value.Minute) + units.Minute +
                NumberText(value.Second) + units.Second;
    } else if (value.Minute != 0) {
        text += NumberText(value.Hour) + units.Hour + NumberText(value.Minute) + units.Minute;
    } else if (value.Hour != 0) {
        text += NumberText(value.Hour) + units.Hour;
    }
    return text;
}

DateTime ReadDateTimeText(std::string_view text) {
    auto value = ParseDateTime(text);
    // A parse failure and an out-of-range value both fall back to kEarliestDateTime, so neither is
    // reported separately.
    return value && IsValid(*value) ? *value : kEarliestDateTime;
}

}  // namespace search
