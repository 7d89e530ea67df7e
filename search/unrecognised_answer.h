// Keeping an answer of the service that is no result page, so the user can look at it or send it
// in: the program cannot tell what it is, the user can.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace search {

inline constexpr std::string_view kUnrecognisedAnswerName = "unrecognised-page.html";

// Saves `bytes` whole as kUnrecognisedAnswerName in `settingsFolder`, replacing an earlier one; where
// there is no such folder, or it cannot be written, in the user's temporary folder, readable by the
// user alone. Symbolic links of other users are not followed. The file written, nullopt when neither
// place took it.
std::optional<std::filesystem::path> SaveUnrecognisedAnswer(
    std::string_view bytes, const std::optional<std::filesystem::path>& settingsFolder);

}  // namespace search
