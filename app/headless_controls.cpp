// The controls without a window.
#include "app/headless_controls.h"

#include <algorithm>

#include "platform/codepage.h"
#include "search/timestamps.h"

namespace app {
namespace {

// The enumerator's value is the index into a row's cells, so the enum's order is the cells' order.
std::size_t ColumnIndex(ResultColumn column) {
    return static_cast<std::size_t>(column);
}

}  // namespace

// states_ starts at the local time of creation, so the date boxes hold what freshly created real
// controls would show.
HeadlessControls::HeadlessControls(std::ostream& statusOut, StopRequest& stop)
    : statusOut_(statusOut), stop_(stop), states_(search::LocalNow()) {}

bool HeadlessControls::IsSelected(Control control) const {
    return states_.IsSelected(control);
}

void HeadlessControls::SetSelected(Control control, bool selected) {
    states_.SetSelected(control, selected);
}

std::string HeadlessControls::Text(Control control) const {
    return states_.Text(control);
}

void HeadlessControls::SetText(Control control, const std::string& text) {
    states_.SetText(control, text);
}

std::string HeadlessControls::Caption() const {
    return states_.Caption();
}

void HeadlessControls::SetCaption(const std::string& caption) {
    states_.SetCaption(caption);
}

DateTime HeadlessControls::DateValue(Control control) const {
    return states_.DateValue(control);
}

void HeadlessControls::SetDateValue(Control control, const DateTime& value) {
    states_.SetDateValue(control, value);
}

int HeadlessControls::RowCount() const {
    return static_cast<int>(rows_.size());
}

int HeadlessControls::AppendRow(const std::string& firstCell) {
    Row row;
    // Only the number cell is filled; the others stay empty. The row takes the page last named by
    // PageStarting, 0 before any.
    row.Cells[ColumnIndex(ResultColumn::Number)] = firstCell;
    row.Page = page_;
    rows_.push_back(std::move(row));
    return RowCount() - 1;
}

void HeadlessControls::SetCell(int row, ResultColumn column, const std::string& text) {
    // Rows or columns out of range are ignored here, and Cell gives an empty string for them.
    if (row >= 0 && row < RowCount() && ColumnIndex(column) < search::kResultColumnCount) {
        rows_[static_cast<std::size_t>(row)].Cells[ColumnIndex(column)] = text;
    }
}

std::string HeadlessControls::Cell(int row, ResultColumn column) const {
    if (row < 0 || row >= RowCount() || ColumnIndex(column) >= search::kResultColumnCount) {
        return {};
    }
    return rows_[static_cast<std::size_t>(row)].Cells[ColumnIndex(column)];
}

void HeadlessControls::DeleteAllRows() {
    rows_.clear();
}

void HeadlessControls::PageStarting(std::int64_t page) {
    page_ = page;
    // Remembers where this page's rows will begin, for PageEnded to hand on.
    pageFirstRow_ = rows_.size();
}

void HeadlessControls::PageEnded(std::int64_t /*page*/) {
    if (onPageEnded_) {
        // min keeps the index within the rows when DeleteAllRows ran during the page: first row 5
        // with the rows cleared to 0 gives 0, meaning the page added none.
        onPageEnded_(rows_, std::min(pageFirstRow_, rows_.size()));
    }
}

void HeadlessControls::SetStatusText(const std::string& text) {
    // StatusText gives back the text as set, while the stream gets it in UTF-8, one line each,
    // flushed at once so a reader sees it as it comes.
    statusText_ = text;
    statusOut_ << platform::codepage::TextToUtf8(text) << '\n' << std::flush;
}

void HeadlessControls::WaitProcessingEvents(int milliseconds) {
    // With no event loop, the wait is handed to the stop request.
    stop_.Wait(milliseconds);
}

bool HeadlessControls::WindowClosed() const {
    // Any nonzero signal number counts as the window being closed.
    return stop_.Signal() != 0;
}

}  // namespace app
