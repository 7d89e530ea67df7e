// Files that a process writes under a temporary name and renames when it is done: a process killed
// on the way leaves them behind. Their names carry the id of the process that wrote them, so a later
// start can tell a leftover of an ended process from the file a running copy is writing.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string_view>

namespace platform::leftovers {

// Removes from `folder` each file named one of `prefixes` followed by a process id, alone or followed
// by "-" and a counter ("config.ini.tmp-" gives "config.ini.tmp-812-0"), once that process has ended.
// Only regular files of the user running the program are removed; links and folders stay, and a
// file whose process still runs, or whose process cannot be told, stays too.
void RemoveLeftovers(const std::filesystem::path& folder, std::initializer_list<std::string_view> prefixes);

// True when no process with this id exists any more.
bool ProcessHasEnded(long processId);

}  // namespace platform::leftovers
