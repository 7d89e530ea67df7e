// A press of the left mouse button on an input box selects the option the box belongs to, before
// the box handles the click: the manual page box selects manual paging, either box of the page range
// automatic paging, the custom-site box the custom source, and either date box the custom time
// window, whose selectable dates it limits at that moment. The option becomes the only selected
// radio button of its group box, as a click on it would leave it.
#pragma once

#include <QWidget>
#include <vector>

#include "ui/date_box.h"
#include "ui/radio_button.h"

namespace ui {

class InputConveniences {
public:
    // A press on `box` selects `option` alone.
    void SelectOnPress(const QWidget* box, RadioButton* option);
    // A press on either date box limits the dates that can be picked, then selects `option` alone.
    void LimitDatesOnPress(DateBox* start, DateBox* end, RadioButton* option);

    // Runs the step of the box `pressed`; a press on any other control changes nothing.
    void Run(const QWidget* pressed) const;

private:
    struct Step {
        const QWidget* Box;
        RadioButton* Option;
    };

    std::vector<Step> steps_;
    DateBox* start_ = nullptr;
    DateBox* end_ = nullptr;
};

// Neither box offers a date after now, nor the end box one before the start box's value.
void LimitDates(DateBox& start, DateBox& end);

}  // namespace ui
