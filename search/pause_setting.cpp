// Reading the pause setting. Numbers are read with from_chars, so a "." is the decimal point under
// every locale.
#include "search/pause_setting.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/profile.h"
#include "text/blanks.h"
#include "text/decimal_digits.h"

namespace search {

namespace {

// Seconds as whole milliseconds; nullopt unless the whole text is a number in range.
std::optional<int> Milliseconds(std::string_view text) {
    text = text::Trim(text, text::kSpaceAndTab);
    if (text.empty() || !(text::IsAsciiDigit(text.front()) || text.front() == '.')) {
        return std::nullopt;
    }
    double seconds = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), seconds, std::chars_format::fixed);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(seconds) ||
        seconds > kLongestPauseSeconds) {
        return std::nullopt;
    }
    return static_cast<int>(std::lround(seconds * 1000));
}

}  // namespace

std::optional<PauseRange> ParsePauseSetting(std::string_view text) {
    const std::size_t dash = text.find('-');
    const std::optional<int> first = Milliseconds(text.substr(0, dash));
    if (dash == std::string_view::npos) {
        return first ? std::optional(PauseRange{*first, *first}) : std::nullopt;
    }
    const std::optional<int> second = Milliseconds(text.substr(dash + 1));
    if (!first || !second) {
        return std::nullopt;
    }
    return PauseRange{std::min(*first, *second), std::max(*first, *second)};
}

PauseRange ReadPauseSetting(const std::filesystem::path& programFolder) {
    const std::string value =
        platform::profile::GetString(programFolder / "config.ini", kPauseSection, kPauseKey, "");
    return ParsePauseSetting(value).value_or(kDefaultPause);
}

}  // namespace search
