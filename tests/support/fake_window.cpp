// The recording fake of the window's controls.
#include "tests/support/fake_window.h"

namespace testsupport {

using search::Control;
using search::DateTime;
using search::kResultColumnCount;
using search::ResultColumn;

namespace {

// Writes each field as a plain decimal with no zero padding, so the start date 2019-10-12 08:05:00
// appears in the log as "2019-10-12 8:5:0".
std::string DateText(const DateTime& v) {
    return std::to_string(v.Year) + "-" + std::to_string(v.Month) + "-" + std::to_string(v.Day) + " " +
           std::to_string(v.Hour) + ":" + std::to_string(v.Minute) + ":" + std::to_string(v.Second);
}

// True only when both the row and the column index name an existing cell; SetCell and Cell use it
// so an out-of-range index is ignored or reads as empty instead of reaching outside rows_.
bool IsInRange(int row, ResultColumn column, int rowCount) {
    const int columnIndex = static_cast<int>(column);
    return row >= 0 && row < rowCount && columnIndex >= 0 && columnIndex < kResultColumnCount;
}

}  // namespace

// A fixed stand-in for the time the real window was created.
FakeWindow::FakeWindow() : states_(DateTime{2019, 10, 12, 8, 5, 0}) {}

bool FakeWindow::IsSelected(Control control) const {
    return states_.IsSelected(control);
}

// The log names the control by its enum value as a number, such as "SetSelected(3,1)"; the change
// itself is left to ControlStates.
void FakeWindow::SetSelected(Control control, bool selected) {
    log_.push_back("SetSelected(" + std::to_string(static_cast<int>(control)) + "," + (selected ? "1" : "0") +
                   ")");
    states_.SetSelected(control, selected);
}

std::string FakeWindow::Text(Control control) const {
    return states_.Text(control);
}

void FakeWindow::SetText(Control control, const std::string& text) {
    log_.push_back("SetText(" + std::to_string(static_cast<int>(control)) + "," + text + ")");
    states_.SetText(control, text);
}

std::string FakeWindow::Caption() const {
    return states_.Caption();
}

void FakeWindow::SetCaption(const std::string& caption) {
    log_.push_back("SetCaption(" + caption + ")");
    states_.SetCaption(caption);
}

void FakeWindow::SetManualPageInProgress(bool inProgress) {
    log_.push_back("SetManualPageInProgress(" + std::to_string(inProgress ? 1 : 0) + ")");
    states_.SetManualPageInProgress(inProgress);
}

DateTime FakeWindow::DateValue(Control control) const {
    return states_.DateValue(control);
}

void FakeWindow::SetDateValue(Control control, const DateTime& value) {
    log_.push_back("SetDateValue(" + std::to_string(static_cast<int>(control)) + "," + DateText(value) + ")");
    states_.SetDateValue(control, value);
}

int FakeWindow::RowCount() const {
    return static_cast<int>(rows_.size());
}

// The other cells of the new row start empty; the index returned is the new last row's, so the
// first append returns 0.
int FakeWindow::AppendRow(const std::string& firstCell) {
    log_.push_back("AppendRow(" + firstCell + ")");
    rows_.push_back(Row{firstCell, "", ""});
    return static_cast<int>(rows_.size()) - 1;
}

// Logged before the range check, so a write to a row that does not exist still shows in the log
// though no cell changes.
void FakeWindow::SetCell(int row, ResultColumn column, const std::string& text) {
    log_.push_back("SetCell(" + std::to_string(row) + "," + std::to_string(static_cast<int>(column)) + "," +
                   text + ")");
    if (IsInRange(row, column, RowCount())) {
        rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = text;
    }
}

std::string FakeWindow::Cell(int row, ResultColumn column) const {
    if (!IsInRange(row, column, RowCount())) {
        return {};
    }
    return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void FakeWindow::DeleteAllRows() {
    log_.push_back("DeleteAllRows()");
    rows_.clear();
}

void FakeWindow::SetStatusText(const std::string& text) {
    log_.push_back("SetStatusText(" + text + ")");
    statusTexts_.push_back(text);
}

// Empty until the first status text is written; after that, the newest entry of the history.
std::string FakeWindow::StatusText() const {
    return statusTexts_.empty() ? std::string() : statusTexts_.back();
}

void FakeWindow::PageStarting(std::int64_t page) {
    log_.push_back("PageStarting(" + std::to_string(page) + ")");
}

// The count goes up before any action runs, so the first call passes 1 to the every-call action
// and fires an At(1, ...) action. The one-shot action is moved out and erased before it runs, so
// an action that calls ProcessPendingEvents again or registers another action cannot run itself
// twice.
void FakeWindow::ProcessPendingEvents() {
    const int call = ++processEventsCount_;
    if (onEach_) {
        onEach_(call);
    }
    auto found = actions_.find(call);
    if (found != actions_.end()) {
        auto action = std::move(found->second);
        actions_.erase(found);
        action();
    }
}

// Logged and recorded like the other calls but returns at once: only the fake clock moves, so
// three waits of 500 leave ClockMilliseconds at 1500.
void FakeWindow::WaitProcessingEvents(int milliseconds) {
    log_.push_back("WaitProcessingEvents(" + std::to_string(milliseconds) + ")");
    waits_.push_back(milliseconds);
    clockMilliseconds_ += milliseconds;
    if (onEachWait_) {
        onEachWait_(clockMilliseconds_);
    }
}

// Not logged and not tied to the At actions, so tests that count ProcessPendingEvents calls see
// the same numbers however many request slices there are.
void FakeWindow::ProcessEventsDuringRequest() {
    const int call = ++requestSliceCount_;
    if (onEachSlice_) {
        onEachSlice_(call);
    }
}

bool FakeWindow::WindowClosed() const {
    return closed_;
}

// Not logged: it stands for a user's click, not a call by the program.
void FakeWindow::Choose(Control control) {
    states_.Choose(control);
}

// A row out of range is ignored; like Choose, this is not logged.
void FakeWindow::DeleteRow(int row) {
    if (row >= 0 && row < RowCount()) {
        rows_.erase(rows_.begin() + row);
    }
}

// A second action for the same call number replaces the first; an action for a call number already
// passed never runs.
void FakeWindow::At(int call, std::function<void()> action) {
    actions_[call] = std::move(action);
}

}  // namespace testsupport
