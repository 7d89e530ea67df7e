// The input boxes' click conveniences.
#include "ui/input_conveniences.h"

#include <QDateTime>

namespace ui {

void InputConveniences::SelectOnPress(const QWidget* box, RadioButton* option) {
    // Steps keep their registration order, and Run stops at the first step whose box matches, so a
    // box registered twice keeps its first option.
    steps_.push_back({box, option});
}

void InputConveniences::LimitDatesOnPress(DateBox* start, DateBox* end, RadioButton* option) {
    // Only one pair of date boxes is remembered; a later call replaces the earlier pair.
    start_ = start;
    end_ = end;
    SelectOnPress(start, option);
    SelectOnPress(end, option);
}

void InputConveniences::Run(const QWidget* pressed) const {
    for (const Step& step : steps_) {
        if (step.Box != pressed) {
            continue;
        }
        // The dates are limited before the option is selected.
        if (pressed == start_ || pressed == end_) {
            LimitDates(*start_, *end_);
        }
        step.Option->SelectAlone();
        return;
    }
}

void LimitDates(DateBox& start, DateBox& end) {
    start.setMaximumDateTime(QDateTime::currentDateTime());
    end.setMaximumDateTime(QDateTime::currentDateTime());
    // The end box's lowest date is the start box's value at the moment of the press, not a value
    // the start box gets later.
    end.setMinimumDateTime(start.dateTime());
}

}  // namespace ui
