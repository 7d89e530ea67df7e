// A radio button that is exclusive for the user's clicks only.
#include "ui/radio_button.h"

#include "ui/accessible_roles.h"

namespace ui {

RadioButton::RadioButton(const QString& text, QWidget* parent) : QRadioButton(text, parent) {
    InstallAccessibleRoles();
    // Qt's own exclusivity would also clear siblings when the program selects a button.
    setAutoExclusive(false);
}

void RadioButton::SelectAlone() {
    setChecked(true);
    for (RadioButton* sibling : parentWidget()->findChildren<RadioButton*>(Qt::FindDirectChildrenOnly)) {
        if (sibling != this) {
            sibling->setChecked(false);
        }
    }
}

// A click on a selected button leaves it selected, as with any radio button.
void RadioButton::nextCheckState() {
    SelectAlone();
}

}  // namespace ui
