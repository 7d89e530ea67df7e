// A radio button with the window's two rules: a click by the user selects it and clears every other
// radio button of its group box, while setting its state from the program changes it alone, so
// several buttons of a group may be selected at once (the settings file sets each one).
#pragma once

#include <QRadioButton>

namespace ui {

class RadioButton : public QRadioButton {
    // A meta-object of its own, so that its accessible object is asked for by its own class name
    // before Qt's answer for any QRadioButton (ui/accessible_roles.h).
    Q_OBJECT
public:
    RadioButton(const QString& text, QWidget* parent);

    // Selects this button and clears the other radio buttons of its group box, as a click does.
    void SelectAlone();

protected:
    // Runs for a click or the space bar, never for setChecked.
    void nextCheckState() override;
};

}  // namespace ui
