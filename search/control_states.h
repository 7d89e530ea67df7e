// The states of the window's controls as plain values, for a window without widgets (the command
// line's, the tests'): the radio buttons and the check box, the edit boxes' texts, the button's
// caption and the date boxes' values. They start as the control table designs them.
#pragma once

#include <map>
#include <string>

#include "search/window_controls.h"

namespace search {

class ControlStates {
public:
    // The design state of every control, texts in program text; both date boxes hold
    // `dateBoxesValue`, as the real ones hold the time of their creation.
    explicit ControlStates(const DateTime& dateBoxesValue);

    bool IsSelected(Control control) const;
    // Changes that control alone.
    void SetSelected(Control control, bool selected);
    // Selects `control` and clears the other radio buttons of its group box, as a user's click does.
    void Choose(Control control);

    std::string Text(Control control) const;
    void SetText(Control control, const std::string& text);

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption) { caption_ = caption; }

    bool ManualPageInProgress() const { return manualPageInProgress_; }
    void SetManualPageInProgress(bool inProgress) { manualPageInProgress_ = inProgress; }

    DateTime DateValue(Control control) const;
    void SetDateValue(Control control, const DateTime& value);

private:
    std::map<Control, bool> selected_;
    std::map<Control, std::string> texts_;
    std::map<Control, DateTime> dates_;
    std::string caption_;
    bool manualPageInProgress_ = false;
};

}  // namespace search
