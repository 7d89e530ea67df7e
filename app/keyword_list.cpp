// Keywords files, line by line.
#include "app/keyword_list.h"

#include <algorithm>
#include <set>

#include "platform/own_files.h"
#include "text/blanks.h"
#include "text/utf8_validity.h"

namespace app {
namespace {

// Only one byte-order mark, and only at the very start, is removed.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Far beyond a list anyone monitors, and small enough to read whole.
constexpr std::size_t kMostBytes = 4 * 1024 * 1024;

// Bytes below space and DEL count; bytes of multi-byte characters, all 0x80 or above as unsigned
// char, do not. A tab inside a keyword counts, since only its ends are trimmed.
bool HasControlCharacter(std::string_view keyword) {
    return std::any_of(keyword.begin(), keyword.end(),
                       [](char c) { return static_cast<unsigned char>(c) < ' ' || c == '\x7f'; });
}

// An error result holds no keywords.
KeywordList Failed(std::string error) {
    KeywordList list;
    list.Error = std::move(error);
    return list;
}

}  // namespace

KeywordList ReadKeywords(std::string_view bytes) {
    if (bytes.starts_with(kByteOrderMark)) {
        bytes.remove_prefix(kByteOrderMark.size());
    }
    KeywordList list;
    std::set<std::string_view> seen;
    std::size_t lineNumber = 0;
    // Each line runs to the next LF or to the end, so a last line without LF is still read, and a
    // final LF adds no empty line.
    for (std::size_t start = 0; start < bytes.size();) {
        const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
        const std::string_view line = bytes.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        // Every line is counted, skipped ones too, so a message names the line as it is numbered
        // in the file.
        const std::string where = "line " + std::to_string(lineNumber);
        // UTF-8 is checked before the comment test, so bad bytes on a "#" line fail as well.
        if (text::FirstInvalidUtf8(line) != std::string_view::npos) {
            return Failed(where + " is not UTF-8");
        }
        const std::string_view keyword = text::Trim(line, text::kAsciiWhitespace);
        if (keyword.empty() || keyword.starts_with('#')) {
            continue;
        }
        if (HasControlCharacter(keyword)) {
            return Failed(where + " holds a control character");
        }
        // The set holds views into `bytes`, alive for the whole call; comparison is byte by byte,
        // so "Abc" and "abc" both stay, and the first occurrence keeps its place.
        if (seen.insert(keyword).second) {
            list.Keywords.emplace_back(keyword);
        }
    }
    // A file of only blank and comment lines ends here.
    if (list.Keywords.empty()) {
        return Failed("it holds no keyword");
    }
    return list;
}

KeywordList ReadKeywordsFile(const std::filesystem::path& file) {
    const std::optional<std::filesystem::path> behind = platform::files::OwnFileBehind(file);
    // An empty answer from OwnFileBehind is reported as a link of another user.
    if (!behind) {
        return Failed("it is reached through a symbolic link of another user");
    }
    const platform::files::FileContent content = platform::files::ReadFile(*behind);
    switch (content.Result) {
        case platform::files::FileContent::Outcome::Missing:
            return Failed("there is no such file");
        case platform::files::FileContent::Outcome::Unreadable:
            return Failed("it cannot be read as a file");
        case platform::files::FileContent::Outcome::Read:
            break;
    }
    // The size is checked after reading: 4 * 1024 * 1024 = 4194304 bytes is still accepted.
    if (content.Bytes.size() > kMostBytes) {
        return Failed("it is larger than 4 MiB");
    }
    return ReadKeywords(content.Bytes);
}

}  // namespace app
