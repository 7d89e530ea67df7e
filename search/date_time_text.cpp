// The date-time text of the settings file, both ways.
#include "search/date_time_text.h"

#include <optional>

#include "platform/codepage.h"
#include "search/text_to_integer.h"
#include "text/decimal_digits.h"

namespace {

// The unit characters in program text.
struct UnitTexts {
    std::string Year, Month, Day, Hour, Minute, Second;
};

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
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsValid(const DateTime& v) {
    return v.year >= 100 && v.year <= 9999 && v.month >= 1 && v.month <= 12 && v.day >= 1 &&
           v.day <= DaysInMonth(v.year, v.month) && v.hour >= 0 && v.hour <= 23 && v.minute >= 0 &&
           v.minute <= 59 && v.second >= 0 && v.second <= 59;
}

// The time of day after the date: hour, then optionally minute and second, each with an optional
// closing unit after the last field read.
bool ReadTimeOfDay(Reader& reader, DateTime& value) {
    auto hour = reader.Number(2);
    if (!hour) {
        return false;
    }
    value.hour = *hour;
    if (!reader.Separator(Units().Hour) || reader.AtEnd()) {
        return true;
    }
    auto minute = reader.Number(2);
    if (!minute) {
        return false;
    }
    value.minute = *minute;
    if (!reader.Separator(Units().Minute) || reader.AtEnd()) {
        return true;
    }
    auto second = reader.Number(2);
    if (!second) {
        return false;
    }
    value.second = *second;
    reader.Separator(Units().Second);
    return true;
}

std::optional<DateTime> ParseDateTime(std::string_view text) {
    Reader reader(text);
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
    value.year = *year;
    value.month = *month;
    value.day = *day;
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
    std::string text = NumberText(value.year) + units.Year + NumberText(value.month) + units.Month +
                       NumberText(value.day) + units.Day;
    if (value.second != 0) {
        text += NumberText(value.hour) + units.Hour + NumberText(value.minute) + units.Minute +
                NumberText(value.second) + units.Second;
    } else if (value.minute != 0) {
        text += NumberText(value.hour) + units.Hour + NumberText(value.minute) + units.Minute;
    } else if (value.hour != 0) {
        text += NumberText(value.hour) + units.Hour;
    }
    return text;
}

DateTime ReadDateTimeText(std::string_view text) {
    auto value = ParseDateTime(text);
    return value && IsValid(*value) ? *value : kEarliestDateTime;
}
