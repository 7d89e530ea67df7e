// The profile-string stand-in: the file is read whole into lines, a key is looked up or updated
// among them, and a save writes a new file that replaces the old one by rename.
#include "platform/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>

#include "platform/file_descriptor.h"
#include "platform/leftover_files.h"
#include "text/ascii_case.h"
#include "text/blanks.h"
#include "text/character_length.h"

namespace platform::profile {
namespace {

using text::CharacterLength;

// A temporary file is named after its target, this marker, the process id and a counter.
constexpr std::string_view kTemporaryMarker = ".tmp-";

// As many links as the kernel follows in one path.
constexpr int kMostLinks = 40;

// Names and values lose the spaces and tabs around them, and CR too, so a line that ends in CR CR LF
// still gives its value clean.
constexpr text::BlankSet kProfileBlanks{" \t\r"};

std::string_view Trim(std::string_view line) {
    return text::Trim(line, kProfileBlanks);
}

// Letter case is ignored for ASCII letters only; the bytes of a double-byte character compare exactly.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t pos = 0; pos < a.size();) {
        std::size_t length = CharacterLength(a, pos);
        if (length == 1 ? text::FoldAscii(a[pos]) != text::FoldAscii(b[pos])
                        : a.substr(pos, length) != b.substr(pos, length)) {
            return false;
        }
        pos += length;
    }
    return true;
}

std::string_view WithoutQuotes(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// The lines of the file, without their line ends.
std::vector<std::string> SplitLines(std::string_view content) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        std::size_t next = end == std::string_view::npos ? content.size() : end + 1;
        std::string line(
            content.substr(start, (end == std::string_view::npos ? content.size() : end) - start));
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(std::move(line));
        start = next;
    }
    return lines;
}

// The section name of a "[name]" line; nullopt for any other line.
std::optional<std::string_view> SectionName(std::string_view line) {
    line = Trim(line);
    if (line.empty() || line.front() != '[') {
        return std::nullopt;
    }
    std::size_t close = line.find(']');
    return Trim(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
}

// The key of a "key=value" line; nullopt for a line without "=" or a section line.
std::optional<std::string_view> KeyName(std::string_view line) {
    std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || SectionName(line)) {
        return std::nullopt;
    }
    return Trim(line.substr(0, equals));
}

struct Location {
    std::optional<std::size_t> Section;  // index of the section line
    std::optional<std::size_t> Key;      // index of the key line inside that section
    std::size_t InsertAt = 0;            // where a new key of that section goes
};

Location Find(const std::vector<std::string>& lines, std::string_view section, std::string_view key) {
    Location found;
    std::size_t i = 0;
    for (; i < lines.size(); ++i) {
        auto name = SectionName(lines[i]);
        if (name && SameName(*name, section)) {
            found.Section = i;
            break;
        }
    }
    if (!found.Section) {
        return found;
    }
    found.InsertAt = i + 1;
    for (++i; i < lines.size() && !SectionName(lines[i]); ++i) {
        if (!Trim(lines[i]).empty()) {
            found.InsertAt = i + 1;
        }
        auto name = KeyName(lines[i]);
        if (name && SameName(*name, key) && !found.Key) {
            found.Key = i;
        }
    }
    return found;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The file a path names, behind the symbolic links of the user running the program; nullopt when a
// link of someone else, or a chain of links too long to be meant, stands in the way. A link that
// names a file not there yet leads to where that file would be created.
std::optional<std::filesystem::path> OwnFileBehind(std::filesystem::path file) {
    for (int links = 0; links <= kMostLinks; ++links) {
        struct stat status {};
        if (::lstat(file.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return file;
        }
        if (status.st_uid != ::geteuid()) {
            return std::nullopt;
        }
        std::error_code error;
        const std::filesystem::path target = std::filesystem::read_symlink(file, error);
        if (error) {
            return std::nullopt;
        }
        file = file.parent_path() / target;
    }
    return std::nullopt;
}

bool InGroup(gid_t group) {
    if (group == ::getegid()) {
        return true;
    }
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(count, 0)));
    const int got = ::getgroups(static_cast<int>(groups.size()), groups.data());
    return got > 0 && std::find(groups.begin(), groups.begin() + got, group) != groups.begin() + got;
}

// What the permission bits let the user do, not what the user could force: for root too, a file
// that nobody may write (mode 0444) is one to leave alone.
bool UserMayWrite(const struct stat& status) {
    if (status.st_uid == ::geteuid()) {
        return (status.st_mode & S_IWUSR) != 0;
    }
    if (InGroup(status.st_gid)) {
        return (status.st_mode & S_IWGRP) != 0;
    }
    return (status.st_mode & S_IWOTH) != 0;
}

struct FileContent {
    enum class Outcome { Read, Missing, Unreadable };
    Outcome Result = Outcome::Unreadable;
    std::string Bytes;
    bool Writable = false;  // by the user, as the permission bits say
};

// The links were followed already: the name itself is opened, and a pipe or device planted under it
// is neither waited on nor read.
FileContent ReadFile(const std::filesystem::path& file) {
    FileContent content;
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.Valid()) {
        content.Result = errno == ENOENT ? FileContent::Outcome::Missing : FileContent::Outcome::Unreadable;
        return content;
    }
    struct stat status {};
    if (::fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return content;
    }
    content.Bytes.reserve(static_cast<std::size_t>(status.st_size));
    std::array<char, 65536> buffer;
    for (;;) {
        ssize_t got = ::read(fd.Get(), buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return content;
        }
        if (got == 0) {
            break;
        }
        content.Bytes.append(buffer.data(), static_cast<std::size_t>(got));
    }
    content.Result = FileContent::Outcome::Read;
    content.Writable = UserMayWrite(status);
    return content;
}

std::filesystem::path TemporaryName(const std::filesystem::path& target) {
    static std::atomic<unsigned> counter{0};
    std::filesystem::path temporary = target;
    temporary += std::string(kTemporaryMarker) + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    return temporary;
}

// Writes the bytes to a temporary file beside `target`, flushed to disk, and renames it over
// `target`, which keeps its permissions.
bool ReplaceFile(const std::filesystem::path& target, std::string_view bytes) {
    const std::filesystem::path temporary = TemporaryName(target);
    struct stat former {};
    const bool hadFile = ::lstat(target.c_str(), &former) == 0;
    FileDescriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!fd.Valid()) {
        return false;
    }
    bool written = WriteAll(fd.Get(), bytes) &&
                   (!hadFile || ::fchmod(fd.Get(), former.st_mode & 07777) == 0) && ::fsync(fd.Get()) == 0;
    written = fd.Close() && written;
    if (!written || ::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

std::string_view FirstLine(std::string_view value) {
    return value.substr(0, value.find_first_of("\r\n"));
}

}  // namespace

std::string GetString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                      std::string_view defaultValue) {
    const std::optional<std::filesystem::path> target = OwnFileBehind(file);
    if (!target) {
        return std::string(defaultValue);
    }
    const FileContent content = ReadFile(*target);
    if (content.Result != FileContent::Outcome::Read) {
        return std::string(defaultValue);
    }
    const std::vector<std::string> lines = SplitLines(content.Bytes);
    Location found = Find(lines, section, key);
    if (!found.Key) {
        return std::string(defaultValue);
    }
    const std::string& line = lines[*found.Key];
    std::string_view value = std::string_view(line).substr(line.find('=') + 1);
    return std::string(WithoutQuotes(Trim(value)));
}

bool WriteString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                 std::string_view value) {
    Edit edit(file);
    edit.WriteString(section, key, value);
    return edit.Save();
}

Edit::Edit(const std::filesystem::path& file) {
    const std::optional<std::filesystem::path> target = OwnFileBehind(file);
    if (!target) {
        return;
    }
    target_ = *target;
    const FileContent content = ReadFile(target_);
    if (content.Result == FileContent::Outcome::Missing) {
        lines_.emplace();
    } else if (content.Result == FileContent::Outcome::Read && content.Writable) {
        lines_ = SplitLines(content.Bytes);
    }
}

void Edit::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    if (!lines_) {
        return;
    }
    std::vector<std::string>& lines = *lines_;
    const std::string keyLine = std::string(key) + "=" + std::string(FirstLine(value));
    Location found = Find(lines, section, key);
    if (found.Key) {
        lines[*found.Key] = keyLine;
    } else if (found.Section) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(found.InsertAt), keyLine);
    } else {
        std::string sectionLine = "[";
        sectionLine.append(section).append("]");
        lines.push_back(std::move(sectionLine));
        lines.push_back(keyLine);
    }
}

bool Edit::Save() {
    if (!lines_) {
        return false;
    }
    std::string bytes;
    for (const std::string& line : *lines_) {
        bytes += line;
        bytes += "\r\n";
    }
    return ReplaceFile(target_, bytes);
}

void RemoveLeftovers(const std::filesystem::path& file) {
    const std::optional<std::filesystem::path> target = OwnFileBehind(file);
    if (!target) {
        return;
    }
    const std::string prefix = target->filename().string() + std::string(kTemporaryMarker);
    const std::filesystem::path folder = target->has_parent_path() ? target->parent_path() : ".";
    leftovers::RemoveLeftovers(folder, {prefix});
}

}  // namespace platform::profile
