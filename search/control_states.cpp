// The controls' states, started from the control table.
#include "search/control_states.h"

#include "platform/codepage.h"
#include "search/control_table.h"

namespace search {

// Each table row fills the map its kind reads from; group boxes, labels and other kinds without a
// state are skipped, and a push button's text becomes the caption, a later push button row
// overwriting an earlier one's.
ControlStates::ControlStates(const DateTime& dateBoxesValue) {
    for (const ControlDesign& design : kControlTable) {
        switch (design.Kind) {
            case ControlKind::RadioButton:
            case ControlKind::CheckBox:
                selected_[design.Id] = design.Selected;
                break;
            case ControlKind::IntegerEdit:
            case ControlKind::LineEdit:
            case ControlKind::MultiLineEdit:
                texts_[design.Id] = platform::codepage::Utf8ToText(design.Text);
                break;
            case ControlKind::DateBox:
                dates_[design.Id] = dateBoxesValue;
                break;
            case ControlKind::PushButton:
                caption_ = platform::codepage::Utf8ToText(design.Text);
                break;
            default:
                break;
        }
    }
}

// A control never set, or of a kind without a selection, reads as unselected and is not added to
// the map.
bool ControlStates::IsSelected(Control control) const {
    auto found = selected_.find(control);
    return found != selected_.end() && found->second;
}

void ControlStates::SetSelected(Control control, bool selected) {
    selected_[control] = selected;
}

void ControlStates::Choose(Control control) {
    // RadioGroupOf is empty for a control that is no radio button, so Choose then sets that
    // control alone.
    for (Control member : RadioGroupOf(control)) {
        selected_[member] = false;
    }
    selected_[control] = true;
}

std::string ControlStates::Text(Control control) const {
    auto found = texts_.find(control);
    return found == texts_.end() ? std::string() : found->second;
}

void ControlStates::SetText(Control control, const std::string& text) {
    texts_[control] = text;
}

DateTime ControlStates::DateValue(Control control) const {
    auto found = dates_.find(control);
    // A control without a stored date reads as the default DateTime.
    return found == dates_.end() ? DateTime{} : found->second;
}

void ControlStates::SetDateValue(Control control, const DateTime& value) {
    dates_[control] = value;
}

}  // namespace search
