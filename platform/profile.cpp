// The profile-string stand-in: the file is read whole into lines, a key is looked up or updated
// among them, and a save writes a new file that replaces the old one by rename.
#include "platform/profile.h"

#include <sys/stat.h>

#include <algorithm>

#include "platform/leftover_files.h"
#include "platform/own_files.h"
#include "text/ascii_case.h"
#include "text/blanks.h"
#include "text/character_length.h"

namespace platform::profile {
namespace {

using files::FileContent;
using files::OwnFileBehind;
using files::ReadFile;
using text::CharacterLength;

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
    if (content.Result != FileContent::Outcome::Read || !content.Trusted) {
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
    } else if (content.Result == FileContent::Outcome::Read && content.Writable && content.Trusted) {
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
    // A file that others may write is not read again: the umask must not make it one.
    files::ReplaceOptions options;
    options.Withheld = S_IWGRP | S_IWOTH;
    return !files::ReplaceFile(target_, bytes, options);
}

void RemoveLeftovers(const std::filesystem::path& file) {
    const std::optional<std::filesystem::path> target = OwnFileBehind(file);
    if (!target) {
        return;
    }
    const std::string prefix = files::TemporaryPrefix(*target);
    const std::filesystem::path folder = target->has_parent_path() ? target->parent_path() : ".";
    leftovers::RemoveLeftovers(folder, {prefix});
}

}  // namespace platform::profile
