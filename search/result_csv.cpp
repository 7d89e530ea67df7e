// Result rows as CSV.
#include "search/result_csv.h"

#include <array>

namespace search {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kRowEnd = "\r\n";

constexpr std::array<bool, 256> kNeedsQuotes = [] {
    std::array<bool, 256> table{};
    for (unsigned char c : {',', '"', '\r', '\n'}) {
        table[c] = true;
    }
    return table;
}();

bool NeedsQuotes(std::string_view cell) {
    for (char c : cell) {
        if (kNeedsQuotes[static_cast<unsigned char>(c)]) {
            return true;
        }
    }
    return false;
}

}  // namespace

ResultCsv::ResultCsv() {
    bytes_.append(kByteOrderMark);
    AppendRow("序号", "标题", "链接");
}

ResultCsv::ResultCsv(std::span<const std::string_view> header) {
    bytes_.append(kByteOrderMark);
    AppendCells(header);
}

void ResultCsv::Reserve(std::size_t rows, std::size_t bytesPerRow) {
    bytes_.reserve(bytes_.size() + rows * bytesPerRow);
}

void ResultCsv::AppendRow(std::string_view number, std::string_view title, std::string_view link) {
    AppendCsvCell(bytes_, number);
    bytes_.push_back(',');
    AppendCsvCell(bytes_, title);
    bytes_.push_back(',');
    AppendCsvCell(bytes_, link);
    bytes_.append(kRowEnd);
}

void ResultCsv::AppendCells(std::span<const std::string_view> cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i != 0) {
            bytes_.push_back(',');
        }
        AppendCsvCell(bytes_, cells[i]);
    }
    bytes_.append(kRowEnd);
}

void AppendCsvCell(std::string& out, std::string_view cell) {
    const bool guarded = !cell.empty() && StartsFormula(cell.front());
    if (!NeedsQuotes(cell)) {
        if (guarded) {
            out.push_back('\'');
        }
        out.append(cell);
        return;
    }
    out.push_back('"');
    if (guarded) {
        out.push_back('\'');
    }
    for (std::size_t start = 0;;) {
        const std::size_t quote = cell.find('"', start);
        if (quote == std::string_view::npos) {
            out.append(cell.substr(start));
            break;
        }
        out.append(cell.substr(start, quote + 1 - start));
        out.push_back('"');
        start = quote + 1;
    }
    out.push_back('"');
}

}  // namespace search
