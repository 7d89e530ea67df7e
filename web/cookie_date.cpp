// The cookie-date algorithm: the text split at delimiters into tokens, each token taken as the
// first part not yet found that it can be.
#include "web/cookie_date.h"

#include <array>
#include <string>
#include <vector>

#include "text/ascii_case.h"
#include "text/decimal_digits.h"

namespace web {

namespace {

// TAB, space and the ASCII punctuation ranges split tokens; letters, digits and ':' (0x3A) do not,
// so "10:20:30" stays one token while "Wed, 09 Jun" gives three.
bool IsDelimiter(unsigned char c) {
    return c == 0x09 || (c >= 0x20 && c <= 0x2F) || (c >= 0x3B && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
           (c >= 0x7B && c <= 0x7E);
}

// i runs one past the end so the last token is flushed, and a token is pushed only when i > start,
// so runs of delimiters give no empty tokens: "Wed, 09 Jun 2021" gives Wed, 09, Jun, 2021.
std::vector<std::string_view> DateTokens(std::string_view text) {
    std::vector<std::string_view> tokens;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || IsDelimiter(static_cast<unsigned char>(text[i]))) {
            if (i > start) {
                tokens.push_back(text.substr(start, i - start));
            }
            start = i + 1;
        }
    }
    return tokens;
}

// From `least` to `most` digits at `pos`, followed by the token's end or a non-digit; the number
// and the position after its digits.
bool ReadDigits(std::string_view token, std::size_t& pos, std::size_t least, std::size_t most, int& number) {
    // When a digit follows the run the read fails, so "123" is neither a day nor a time part.
    const text::DigitRun run = text::ReadDigits(token.substr(pos), most);
    number = static_cast<int>(run.Value);
    pos += run.Length;
    return run.Length >= least && (pos == token.size() || !text::IsAsciiDigit(token[pos]));
}

// "1*2DIGIT ":" 1*2DIGIT ":" 1*2DIGIT", anything that is not a digit after it.
bool ReadTime(std::string_view token, int& hour, int& minute, int& second) {
    std::size_t pos = 0;
    // pos++ steps over the character only while testing it for ':'; each part may be one or two
    // digits, so "9:5:7" is a time.
    if (!ReadDigits(token, pos, 1, 2, hour) || pos >= token.size() || token[pos++] != ':') {
        return false;
    }
    if (!ReadDigits(token, pos, 1, 2, minute) || pos >= token.size() || token[pos++] != ':') {
        return false;
    }
    // The seconds need only be followed by a non-digit, so "10:20:30GMT" still counts.
    return ReadDigits(token, pos, 1, 2, second);
}

bool ReadWhole(std::string_view token, std::size_t least, std::size_t most, int& number) {
    std::size_t pos = 0;
    return ReadDigits(token, pos, least, most, number);
}

bool ReadMonth(std::string_view token, int& month) {
    constexpr std::array<std::string_view, 12> kMonths{"jan", "feb", "mar", "apr", "may", "jun",
                                                       "jul", "aug", "sep", "oct", "nov", "dec"};
    for (std::size_t i = 0; i < kMonths.size(); ++i) {
        // A prefix test in any case, so "June" and "JUNE" both give 6, while "Ju" matches nothing.
        if (text::StartsWithIgnoringCase(token, kMonths[i])) {
            month = static_cast<int>(i) + 1;
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<std::chrono::sys_seconds> ParseCookieDate(std::string_view text) {
    bool foundTime = false, foundDay = false, foundMonth = false, foundYear = false;
    int hour = 0, minute = 0, second = 0, day = 0, month = 0, year = 0;
    // In "Wed, 09 Jun 2021 10:18:14 GMT", "Wed" and "GMT" fit no part, "09" is taken as the day
    // first, so "2021" can only be the year; a second token fitting a filled part is ignored.
    for (std::string_view token : DateTokens(text)) {
        if (!foundTime && ReadTime(token, hour, minute, second)) {
            foundTime = true;
        } else if (!foundDay && ReadWhole(token, 1, 2, day)) {
            foundDay = true;
        } else if (!foundMonth && ReadMonth(token, month)) {
            foundMonth = true;
        } else if (!foundYear && ReadWhole(token, 2, 4, year)) {
            foundYear = true;
        }
    }
    if (!foundTime || !foundDay || !foundMonth || !foundYear) {
        return std::nullopt;
    }
    // Two-digit years become 1970 to 2069: "21" gives 2021, "85" gives 1985; a three-digit year
    // such as 100 stays as it is and fails the 1601 test below.
    if (year >= 70 && year <= 99) {
        year += 1900;
    } else if (year >= 0 && year <= 69) {
        year += 2000;
    }
    // ReadMonth only yields 1 to 12, so the month needs no test here; date.ok() below refuses days
    // past the month's end, such as 31 Apr or 29 Feb 2021.
    if (day < 1 || day > 31 || year < 1601 || hour > 23 || minute > 59 || second > 59) {
        return std::nullopt;
    }
    using namespace std::chrono;
    year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                        std::chrono::day{static_cast<unsigned>(day)}};
    if (!date.ok()) {
        return std::nullopt;
    }
    // sys_days counts days since 1970-01-01 UTC, so the sum is the UTC moment with no time zone
    // applied.
    return sys_days{date} + hours{hour} + minutes{minute} + seconds{second};
}

}  // namespace web
