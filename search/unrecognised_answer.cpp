// The answer goes through the same whole replacement as the settings file.
#include "search/unrecognised_answer.h"

#include <system_error>

#include "platform/own_files.h"

namespace search {

namespace {

constexpr unsigned kOwnerOnly = 0600;

bool SaveAt(const std::filesystem::path& file, std::string_view bytes, std::optional<unsigned> mode) {
    const std::optional<std::filesystem::path> target = platform::files::OwnFileBehind(file);
    platform::files::ReplaceOptions options;
    options.Mode = mode;
    return target && !platform::files::ReplaceFile(*target, bytes, options);
}

}  // namespace

std::optional<std::filesystem::path> SaveUnrecognisedAnswer(
    std::string_view bytes, const std::optional<std::filesystem::path>& settingsFolder) {
    if (settingsFolder) {
        const std::filesystem::path file = *settingsFolder / kUnrecognisedAnswerName;
        if (SaveAt(file, bytes, std::nullopt)) {
            return file;
        }
    }
    std::error_code error;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    if (error) {
        return std::nullopt;
    }
    // The temporary folder is shared: what the page holds is the user's alone.
    const std::filesystem::path file = temporary / kUnrecognisedAnswerName;
    if (SaveAt(file, bytes, kOwnerOnly)) {
        return file;
    }
    return std::nullopt;
}

}  // namespace search
