// A file written whole or not at all.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace app {

// Replaces the file at `path` (a local file name) with `bytes`: they go to a temporary file beside
// it, which takes the name only once it is whole and on the disk, so a failed write leaves no half
// file and an earlier file as it was. The reason, in UTF-8, when it fails.
std::optional<std::string> ReplaceFileWhole(const std::string& path, std::string_view bytes);

}  // namespace app
