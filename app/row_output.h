// The rows of a search without a window, as the command line hands them on: CSV as the window's
// export writes it, or JSON lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app {

// A row as it goes out, its texts in UTF-8.
struct OutputRow {
    std::int64_t Number = 0;  // counting the rows of its keyword from 1, across pages
    std::string Keyword;
    std::string Title;
    std::string Link;
    std::int64_t Page = 0;  // the result page it came from
    std::string FirstSeen;  // when the history first saw its result, UTC in ISO 8601; empty: unknown
};

// The columns beyond number, title and link: the keyword of a keyword list, the time of the history.
struct OutputColumns {
    bool Keyword = false;
    bool FirstSeen = false;
};

// The bytes of search::ResultCsv: a byte-order mark, the header row 序号,标题,链接, one row a result;
// 关键词 after 序号 and 首次发现 at the end when asked for.
std::string RowsAsCsv(const std::vector<OutputRow>& rows, OutputColumns columns = {});

// One line a row, in UTF-8: {"n":1,"title":"…","link":"…","page":1}, page naming the result page the
// row came from; "keyword" after "n" and "first_seen" at the end when asked for (null when unknown).
std::string RowsAsJsonLines(const std::vector<OutputRow>& rows, OutputColumns columns = {});

}  // namespace app
