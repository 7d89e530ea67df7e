// Reading and replacing the small files the program keeps for its user (settings, cookies, saved
// pages), with one set of rules: a symbolic link is followed only when it belongs to the user
// running the program, a pipe or device planted under the name is neither waited on nor read, and a
// file is replaced whole (a temporary file beside it, flushed to disk, then a rename), so a write cut
// short leaves the former file as it was.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace platform::files {

// The file a path names, behind the symbolic links of the user running the program; nullopt when a
// link of someone else, or a chain of links too long to be meant, stands in the way. A link that
// names a file not there yet leads to where that file would be created.
std::optional<std::filesystem::path> OwnFileBehind(std::filesystem::path file);

struct FileContent {
    enum class Outcome { Read, Missing, Unreadable };
    Outcome Result = Outcome::Unreadable;
    std::string Bytes;
    bool Writable = false;  // by the user, as the permission bits say
    // Owned by the user running the program or by root, and writable by no one else: a file that
    // another user cannot have planted or changed.
    bool Trusted = false;
};

// Reads `file` itself, without following a link at its name: a folder, pipe, device or link there
// is Unreadable. Resolve the user's links first with OwnFileBehind.
FileContent ReadFile(const std::filesystem::path& file);

// The last two steps of a replacement: the new file flushed to disk, then renamed over the target.
// The system's unless a test hands in steps of its own that fail.
struct CommitSteps {
    std::error_code (*Flush)(int fd) = nullptr;  // nullptr: fsync
    std::error_code (*Rename)(const std::filesystem::path& from,
                              const std::filesystem::path& to) = nullptr;  // nullptr: rename
};

struct ReplaceOptions {
    // The new file's mode; without one the former file's permissions, or those a new file gets
    // under the umask.
    std::optional<unsigned> Mode;
    // Permission bits the new file never gets, wherever its mode comes from.
    unsigned Withheld = 0;
    CommitSteps Commit;
};

// Writes `bytes` to a temporary file beside `target`, flushes it to disk and renames it over
// `target`. The system's error when any step fails; the temporary file is gone then and `target`
// untouched.
std::error_code ReplaceFile(const std::filesystem::path& target, std::string_view bytes,
                            const ReplaceOptions& options = {});

// Writes `bytes` where the user means them. Behind the symbolic links of the user or root, a name
// that is neither a regular file nor a folder (a device such as /dev/null, a pipe, a socket, a
// descriptor's name under /proc such as /dev/stdout) is opened and written as it is, appended to
// what is there; anything else is replaced whole by ReplaceFile, at the link's target. A link of
// another user on the way is refused with ForeignLinkError().
std::error_code WriteOrReplace(const std::filesystem::path& file, std::string_view bytes,
                               const ReplaceOptions& options = {});

// "reached through a symbolic link of another user".
std::error_code ForeignLinkError();

// The start of the names ReplaceFile gives the temporary files of `target` ("config.ini.tmp-"),
// which a process killed before its rename leaves behind.
std::string TemporaryPrefix(const std::filesystem::path& target);

}  // namespace platform::files
