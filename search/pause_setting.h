// The pause between the pages of an automatic run: the service answers quick runs of requests with
// its robot check, so the run waits a random time between one page and the next. The range is read
// from config.ini, section "system", key "pause", whenever a search starts; the program never writes
// it. "1-3" (the default) waits 1 to 3 seconds, "2.5" exactly 2.5 seconds, "0" not at all.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace search {

struct PauseRange {
    int MinMilliseconds = 0;
    int MaxMilliseconds = 0;

    friend bool operator==(const PauseRange&, const PauseRange&) = default;
};

inline constexpr PauseRange kDefaultPause{1000, 3000};
inline constexpr std::string_view kPauseSection = "system";
inline constexpr std::string_view kPauseKey = "pause";
// The longest pause a setting can ask for, in seconds.
inline constexpr double kLongestPauseSeconds = 3600;

// "MIN-MAX" or one value, in seconds, decimals with a "." allowed, blanks around each value allowed;
// the two ends may come in either order. nullopt for anything else, a negative value or one above
// kLongestPauseSeconds.
std::optional<PauseRange> ParsePauseSetting(std::string_view text);

// The setting in `programFolder`/config.ini; kDefaultPause when the key is missing or unreadable.
PauseRange ReadPauseSetting(const std::filesystem::path& programFolder);

}  // namespace search
