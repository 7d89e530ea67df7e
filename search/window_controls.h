// The window as the search sees it: the operations on the window's controls, in plain C++, so the
// search and the settings file can run and be tested without any toolkit. The window implements
// this interface over its widgets; tests implement it with a recording fake.
#pragma once

#include <cstdint>
#include <string>

namespace search {

// The window's controls, named as on the window's form, in the order of search/window_controls.def.
// The names are also the objectName of the widgets.
enum class Control {
// Qt's moc, reading the window's headers, fails on non-ASCII names in a namespace's enum; it needs
// none of them.
#ifndef Q_MOC_RUN
#define CONTROL(name, ...) name,
#include "search/window_controls.def"
#undef CONTROL
#endif
};

// The columns of a result row in the report list 超级列表框1.
enum class ResultColumn { Number = 0, Title = 1, Link = 2 };
inline constexpr int kResultColumnCount = 3;

// A local date-time as a date box holds it. Fields are not checked here: the settings file reads an
// invalid text as 100-01-01 00:00:00, and a date box may be handed such a value.
struct DateTime {
    int Year = 100;
    int Month = 1;
    int Day = 1;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;

    friend bool operator==(const DateTime&, const DateTime&) = default;
};

// Texts are program text (GB18030). Row indexes are 0-based; an index that names no row or column
// changes nothing and reads as the empty text.
class WindowControls {
public:
    virtual ~WindowControls() = default;

    // Radio buttons and the check box. Setting a state changes that control alone.
    virtual bool IsSelected(Control control) const = 0;
    virtual void SetSelected(Control control, bool selected) = 0;

    // Edit boxes.
    virtual std::string Text(Control control) const = 0;
    virtual void SetText(Control control, const std::string& text) = 0;

    // The caption of 按钮EX1.
    virtual std::string Caption() const = 0;
    virtual void SetCaption(const std::string& caption) = 0;

    // True while a manual page is being harvested: the search then ignores every press of 按钮EX1 but
    // one that stops an automatic run, and the window shows that the button takes no other.
    virtual bool ManualPageInProgress() const = 0;
    virtual void SetManualPageInProgress(bool inProgress) = 0;

    // Date boxes.
    virtual DateTime DateValue(Control control) const = 0;
    virtual void SetDateValue(Control control, const DateTime& value) = 0;

    // The report list 超级列表框1.
    virtual int RowCount() const = 0;
    virtual int AppendRow(const std::string& firstCell) = 0;  // index of the new row
    virtual void SetCell(int row, ResultColumn column, const std::string& text) = 0;
    virtual std::string Cell(int row, ResultColumn column) const = 0;
    virtual void DeleteAllRows() = 0;

    // The first field of the status bar 状态条1, which shows every status text.
    virtual void SetStatusText(const std::string& text) = 0;
    virtual std::string StatusText() const = 0;

    // The search is about to fetch result page `page`: the rows appended from now on come from it.
    // A window that has no use for it, as the real one, ignores it.
    virtual void PageStarting(std::int64_t page) = 0;
    // Result page `page` is over, however it went: no further row comes from it. A window that keeps
    // no record of pages ignores it.
    virtual void PageEnded(std::int64_t /*page*/) {}

    // Lets the window handle pending events; handlers may run nested, the search button's included.
    virtual void ProcessPendingEvents() = 0;
    // Lets the window handle events as they come for `milliseconds`, without using the processor
    // while none comes; handlers may run nested as above.
    virtual void WaitProcessingEvents(int milliseconds) = 0;
    // Lets the window handle pending events while a request waits for the network, between the
    // slices of that wait; handlers may run nested as above. The same as ProcessPendingEvents for a
    // window that has no need to tell the two apart.
    virtual void ProcessEventsDuringRequest() { ProcessPendingEvents(); }

    // True once the user has closed the window: a search still running stops at its next
    // event-processing point, without a further request, row or page.
    virtual bool WindowClosed() const = 0;
};

}  // namespace search
