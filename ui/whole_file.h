// A file written whole or not at all, for the list's export and the command line's output.
#pragma once

#include <QString>
#include <optional>
#include <string_view>

#include "platform/own_files.h"

namespace ui {

// Writes `bytes` to `path` as platform::files::WriteOrReplace does: a device, a pipe or a
// descriptor's name is written as it is; any other file is replaced only once the new one is whole
// and on the disk, so a failed write leaves no half file and an earlier file as it was; a symbolic
// link of another user on the way is refused. The reason when it fails. `commit` is for tests that
// make the last steps fail. Needs no application object.
std::optional<QString> WriteWholeFile(const QString& path, std::string_view bytes,
                                      const platform::files::CommitSteps& commit = {});

}  // namespace ui
