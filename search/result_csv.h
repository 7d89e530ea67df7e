// Result rows as a CSV file that spreadsheet programs open as it is: UTF-8 with a byte-order mark,
// so that Chinese reads right; the header row 序号,标题,链接; one row a result, ending in CR LF;
// cells quoted by RFC 4180. A cell that a spreadsheet would run as a formula gets a leading
// apostrophe. The window's export and the command line both write their files with it.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace search {

class ResultCsv {
public:
    // The byte-order mark and the header row.
    ResultCsv();
    // The byte-order mark and a header row of `header`'s cells, for rows of more columns.
    explicit ResultCsv(std::span<const std::string_view> header);

    // Room for `rows` more rows of about `bytesPerRow` bytes, so a long export grows its buffer once.
    void Reserve(std::size_t rows, std::size_t bytesPerRow);

    // One row; the cells are UTF-8.
    void AppendRow(std::string_view number, std::string_view title, std::string_view link);
    // One row of any number of cells, UTF-8.
    void AppendCells(std::span<const std::string_view> cells);

    const std::string& Bytes() const { return bytes_; }
    std::string TakeBytes() { return std::move(bytes_); }

private:
    std::string bytes_;
};

// True for the first characters that make a spreadsheet read a cell as a formula: "=", "+", "-", "@",
// and TAB and CR, which some spreadsheets skip before they look for one.
constexpr bool StartsFormula(char first) {
    return first == '=' || first == '+' || first == '-' || first == '@' || first == '\t' || first == '\r';
}

// Appends `cell` (UTF-8) as one CSV field. A cell that starts with "=", "+", "-", "@", a TAB or a CR
// is written with an apostrophe in front, since spreadsheets take those for the start of a formula;
// a cell that then holds a comma, a quote, a CR or a LF is put in quotes, its quotes doubled.
void AppendCsvCell(std::string& out, std::string_view cell);

}  // namespace search
