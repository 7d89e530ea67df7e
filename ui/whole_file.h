// A file written whole or not at all, for the list's export and the command line's output.
#pragma once

#include <QString>
#include <optional>
#include <string_view>

namespace ui {

// Replaces the file at `path` with `bytes`: they go to a temporary file beside it, which takes the
// name only once it is whole and on the disk, so a failed write leaves no half file and an earlier
// file as it was. The system's reason when it fails. Needs Qt's core alone, no application object.
std::optional<QString> ReplaceFileWhole(const QString& path, std::string_view bytes);

}  // namespace ui
