// The dates of a cookie's Expires attribute, read as browsers read them: any order of the time, the
// day, the month's name and the year among separators, and two-digit years in 1970 to 2069.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace web {

// The moment, in UTC; nullopt when a part is missing or out of range, or the date does not exist.
std::optional<std::chrono::sys_seconds> ParseCookieDate(std::string_view text);

}  // namespace web
