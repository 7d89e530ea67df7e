// The window's controls without a window, for the command line: the controls hold plain values that
// start in their design state, the rows are kept with the result page each came from, every status
// text goes to a stream as a line of UTF-8, and a stop request counts as closing the window.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/stop_request.h"
#include "search/control_states.h"
#include "search/window_controls.h"

namespace app {

using search::Control;
using search::DateTime;
using search::ResultColumn;

class HeadlessControls : public search::WindowControls {
public:
    // Status texts go to `statusOut`; `stop` closes the window and serves the waits. The date boxes
    // start at the time of creation, as the real ones.
    HeadlessControls(std::ostream& statusOut, StopRequest& stop);

    bool IsSelected(Control control) const override;
    void SetSelected(Control control, bool selected) override;
    std::string Text(Control control) const override;
    void SetText(Control control, const std::string& text) override;
    std::string Caption() const override;
    void SetCaption(const std::string& caption) override;
    bool ManualPageInProgress() const override { return states_.ManualPageInProgress(); }
    void SetManualPageInProgress(bool inProgress) override { states_.SetManualPageInProgress(inProgress); }
    DateTime DateValue(Control control) const override;
    void SetDateValue(Control control, const DateTime& value) override;
    int RowCount() const override;
    int AppendRow(const std::string& firstCell) override;
    void SetCell(int row, ResultColumn column, const std::string& text) override;
    std::string Cell(int row, ResultColumn column) const override;
    void DeleteAllRows() override;
    void SetStatusText(const std::string& text) override;
    std::string StatusText() const override { return statusText_; }
    void PageStarting(std::int64_t page) override;
    void PageEnded(std::int64_t page) override;
    // Nothing waits to be handled: a stop request is looked at by WindowClosed.
    void ProcessPendingEvents() override {}
    void WaitProcessingEvents(int milliseconds) override;
    bool WindowClosed() const override;

    // Selects `control` and clears the other radio buttons of its group box, as a user's click does.
    void Choose(Control control) { states_.Choose(control); }

    // A result row: its cells in program text and the result page it came from (0 when none was
    // named).
    struct Row {
        std::array<std::string, search::kResultColumnCount> Cells;
        std::int64_t Page = 0;
    };
    const std::vector<Row>& Rows() const { return rows_; }

    // Runs after each page with the rows so far and the index of the page's first row (the number
    // of rows when the page added none).
    using PageEndedAction = std::function<void(const std::vector<Row>& rows, std::size_t firstRowOfPage)>;
    void OnPageEnded(PageEndedAction action) { onPageEnded_ = std::move(action); }

private:
    std::ostream& statusOut_;
    StopRequest& stop_;
    search::ControlStates states_;
    std::vector<Row> rows_;
    std::string statusText_;
    std::int64_t page_ = 0;
    std::size_t pageFirstRow_ = 0;
    PageEndedAction onPageEnded_;
};

}  // namespace app
