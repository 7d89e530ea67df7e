// A window for the tests: it holds the controls' states in plain containers, starts in the design
// state of the real window, records every call in order, and runs a test's action at a chosen
// event-processing point (a second press of the search button, a row deletion, closing the window).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "search/control_states.h"
#include "search/window_controls.h"

namespace testsupport {

using search::Control;
using search::DateTime;
using search::kResultColumnCount;
using search::ResultColumn;
using search::WindowControls;

class FakeWindow : public WindowControls {
public:
    // The real window's start state, taken from the control table: its options, texts and caption,
    // no rows, no status text. Both dates are 2019-10-12 08:05:00, a fixed stand-in for the time the
    // real window was created.
    FakeWindow();

    bool IsSelected(Control control) const override;
    void SetSelected(Control control, bool selected) override;
    std::string Text(Control control) const override;
    void SetText(Control control, const std::string& text) override;
    std::string Caption() const override;
    void SetCaption(const std::string& caption) override;
    bool ManualPageInProgress() const override { return states_.ManualPageInProgress(); }
    void SetManualPageInProgress(bool inProgress) override;
    DateTime DateValue(Control control) const override;
    void SetDateValue(Control control, const DateTime& value) override;
    int RowCount() const override;
    int AppendRow(const std::string& firstCell) override;
    void SetCell(int row, ResultColumn column, const std::string& text) override;
    std::string Cell(int row, ResultColumn column) const override;
    void DeleteAllRows() override;
    void SetStatusText(const std::string& text) override;
    // What the bar shows: the last status text written.
    std::string StatusText() const override;
    void PageStarting(std::int64_t page) override;
    void ProcessPendingEvents() override;
    // Moves the fake clock on by `milliseconds` and runs the test's wait action; takes no time.
    void WaitProcessingEvents(int milliseconds) override;
    // Counted apart from ProcessPendingEvents (how often it comes depends on the network's speed);
    // runs the test's action for request slices.
    void ProcessEventsDuringRequest() override;
    bool WindowClosed() const override;

    // Selects `control` and clears the other radio buttons of its group box, as a user's click does.
    void Choose(Control control);
    // Deletes one row, as the list's "删除所选" does; the rows after it move up.
    void DeleteRow(int row);
    void Close() { closed_ = true; }

    // Runs `action` at the `call`-th ProcessPendingEvents (1-based), once.
    void At(int call, std::function<void()> action);
    // Runs `action` at every ProcessPendingEvents with the call's number.
    void OnEachProcessEvents(std::function<void(int call)> action) { onEach_ = std::move(action); }

    // Runs `action` at every WaitProcessingEvents with the fake clock's time after the wait.
    void OnEachWait(std::function<void(int clockMilliseconds)> action) { onEachWait_ = std::move(action); }
    // Runs `action` at every ProcessEventsDuringRequest with the call's number (1-based).
    void OnEachRequestSlice(std::function<void(int call)> action) { onEachSlice_ = std::move(action); }
    int RequestSliceCount() const { return requestSliceCount_; }

    // The time the waits have taken together, in milliseconds.
    int ClockMilliseconds() const { return clockMilliseconds_; }
    // The length of every wait, in order.
    const std::vector<int>& Waits() const { return waits_; }

    int ProcessEventsCount() const { return processEventsCount_; }
    // Every call that changed something, as "Name(arguments)" in program text, in order.
    const std::vector<std::string>& Log() const { return log_; }
    // Every status text written, in order; the last is what the bar shows.
    const std::vector<std::string>& StatusTexts() const { return statusTexts_; }

    using Row = std::array<std::string, kResultColumnCount>;
    const std::vector<Row>& Rows() const { return rows_; }

private:
    search::ControlStates states_;
    std::vector<Row> rows_;
    std::vector<std::string> statusTexts_;
    std::vector<std::string> log_;
    std::map<int, std::function<void()>> actions_;
    std::function<void(int)> onEach_;
    std::function<void(int)> onEachWait_;
    std::function<void(int)> onEachSlice_;
    int requestSliceCount_ = 0;
    int processEventsCount_ = 0;
    int clockMilliseconds_ = 0;
    std::vector<int> waits_;
    bool closed_ = false;
};

}  // namespace testsupport
