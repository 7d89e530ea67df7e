// The folders a program keeps for one user: made readable by that user alone, since they hold the
// user's settings and cookies.
#pragma once

#include <filesystem>
#include <system_error>

namespace platform::files {

// Creates `folder` and whatever folders above it are missing, each with mode 0700 whatever the
// umask. Folders already there keep their modes: they are the user's, or the system's, to set.
std::error_code CreatePrivateFolder(const std::filesystem::path& folder);

}  // namespace platform::files
