// Rows as CSV and as JSON lines.
#include "app/row_output.h"

#include <array>
#include <span>
#include <string_view>

#include "app/json_text.h"
#include "search/result_csv.h"

namespace app {

namespace {

// At most 序号, 关键词, 标题, 链接 and 首次发现.
constexpr std::size_t kMostColumns = 5;

// Holds up to five views into the caller's strings, which must outlive it; Cells adds at most
// five.
class CellList {
public:
    void Add(std::string_view cell) { cells_[count_++] = cell; }
    std::span<const std::string_view> Cells() const { return {cells_.data(), count_}; }

private:
    std::array<std::string_view, kMostColumns> cells_{};
    std::size_t count_ = 0;
};

CellList Cells(std::string_view number, std::string_view keyword, std::string_view title,
               std::string_view link, std::string_view firstSeen, OutputColumns columns) {
    // One order for header and rows alike: number, keyword when asked, title, link, first seen
    // when asked, so the columns always line up.
    CellList cells;
    cells.Add(number);
    if (columns.Keyword) {
        cells.Add(keyword);
    }
    cells.Add(title);
    cells.Add(link);
    if (columns.FirstSeen) {
        cells.Add(firstSeen);
    }
    return cells;
}

}  // namespace

std::string RowsAsCsv(const std::vector<OutputRow>& rows, OutputColumns columns) {
    // The header comes from the same function; with both flags off it is 序号,标题,链接.
    search::ResultCsv csv(Cells("序号", "关键词", "标题", "链接", "首次发现", columns).Cells());
    for (const OutputRow& row : rows) {
        // The number text lives in a local so the view to it stays valid until AppendCells has
        // used it.
        const std::string number = std::to_string(row.Number);
        csv.AppendCells(Cells(number, row.Keyword, row.Title, row.Link, row.FirstSeen, columns).Cells());
    }
    return csv.TakeBytes();
}

std::string RowsAsJsonLines(const std::vector<OutputRow>& rows, OutputColumns columns) {
    std::string lines;
    for (const OutputRow& row : rows) {
        // Keys come in the order n, keyword, title, link, page, first_seen, one object a line; no
        // rows give an empty string. The page appears here but not in the CSV.
        lines.append("{\"n\":" + std::to_string(row.Number));
        if (columns.Keyword) {
            lines.append(",\"keyword\":");
            AppendJsonString(lines, row.Keyword);
        }
        lines.append(",\"title\":");
        AppendJsonString(lines, row.Title);
        lines.append(",\"link\":");
        AppendJsonString(lines, row.Link);
        lines.append(",\"page\":" + std::to_string(row.Page));
        if (columns.FirstSeen) {
            lines.append(",\"first_seen\":");
            if (row.FirstSeen.empty()) {
                lines.append("null");  // a row the history could not record
            } else {
                AppendJsonString(lines, row.FirstSeen);
            }
        }
        lines.append("}\n");
    }
    return lines;
}

}  // namespace app
