// Rows as CSV and as JSON lines; the cells are program text until here.
#include "app/row_output.h"

#include "app/json_text.h"
#include "platform/codepage.h"
#include "search/result_csv.h"

namespace app {

using platform::codepage::TextToUtf8;
using search::ResultColumn;

namespace {

std::string Utf8Cell(const HeadlessControls::Row& row, ResultColumn column) {
    return TextToUtf8(row.Cells[static_cast<std::size_t>(column)]);
}

}  // namespace

std::string RowsAsCsv(const std::vector<HeadlessControls::Row>& rows) {
    search::ResultCsv csv;
    for (const HeadlessControls::Row& row : rows) {
        csv.AppendRow(Utf8Cell(row, ResultColumn::Number), Utf8Cell(row, ResultColumn::Title),
                      Utf8Cell(row, ResultColumn::Link));
    }
    return csv.TakeBytes();
}

std::string RowsAsJsonLines(const std::vector<HeadlessControls::Row>& rows) {
    std::string lines;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        lines.append("{\"n\":" + std::to_string(i + 1) + ",\"title\":");
        AppendJsonString(lines, Utf8Cell(rows[i], ResultColumn::Title));
        lines.append(",\"link\":");
        AppendJsonString(lines, Utf8Cell(rows[i], ResultColumn::Link));
        lines.append(",\"page\":" + std::to_string(rows[i].Page) + "}\n");
    }
    return lines;
}

}  // namespace app
