// The profile-string functions over an INI file, with the rules of the system functions they stand
// in for: section and key names match without regard to letter case, a value read loses the blanks
// around it (CR included) and one enclosing pair of quotes, whatever its length; a write updates a
// key in place, adds a new key at the end of its section and a new section at the end of the file,
// and leaves every other line as it stands. Files are bytes in program text; lines end in CR LF when
// written and may end in LF alone when read.
//
// Only the user's own files are touched: a symbolic link is followed only when it belongs to the user
// running the program, and a file that the user may not write by its permissions is left alone (its
// write fails, silently for the caller, as in a folder that cannot be written). A link of someone
// else is not read through either, and a file that another user owns (root aside) or that anyone
// but its owner may write is neither read nor written: it could have been planted. A file written
// here is writable by its owner alone, whatever the umask.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::profile {

// The value of `key` in `section`, or `defaultValue` unchanged when the file, the section or the key
// is missing, or the file is reached through someone else's link.
std::string GetString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                      std::string_view defaultValue);

// Writes `key`=`value` into `section`. A value is one line: it is cut at its first line break, so no
// value can add lines of its own to the file. The file is replaced as a whole (a temporary file
// beside it, then a rename), so a write cut short leaves the former file intact. False when the file
// cannot be written; nothing has changed then.
bool WriteString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                 std::string_view value);

// Several writes to one file that replace it once: the file is read when the edit starts, each
// WriteString changes the lines as the free WriteString would, and Save replaces the file with the
// result. The file ends up exactly as the same free writes, one after the other, would leave it.
class Edit {
public:
    explicit Edit(const std::filesystem::path& file);

    void WriteString(std::string_view section, std::string_view key, std::string_view value);

    // Replaces the file. False when it cannot be written; nothing has changed then.
    bool Save();

private:
    std::filesystem::path target_;                   // the file itself, behind the user's own links
    std::optional<std::vector<std::string>> lines_;  // nullopt: the file is not to be written
};

// Removes the temporary files that writes of `file` left beside it when their process was killed
// before the rename; files of processes still running stay.
void RemoveLeftovers(const std::filesystem::path& file);

}  // namespace platform::profile
