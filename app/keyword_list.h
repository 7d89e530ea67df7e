// The keywords of a keywords file: UTF-8, one keyword a line.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct KeywordList {
    std::vector<std::string> Keywords;  // in file order, each once
    std::string Error;                  // what is wrong with the file; empty when it was read
};

// The keywords of `bytes`: a byte-order mark at the start ignored, lines ending in LF or CR LF,
// blanks and tabs trimmed at both ends, blank lines and lines starting with "#" skipped, and a
// keyword seen before dropped. Bytes that are not UTF-8, a control character in a keyword, or no
// keyword at all are an error naming the line.
KeywordList ReadKeywords(std::string_view bytes);

// ReadKeywords of the file `file`, read behind the user's own symbolic links as the program's own
// files are; a file that cannot be read, or is larger than any list of keywords is, is an error.
KeywordList ReadKeywordsFile(const std::filesystem::path& file);

}  // namespace app
