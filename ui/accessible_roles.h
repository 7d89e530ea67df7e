// What screen readers are told the window and its radio buttons are. Left to Qt, the window, a
// plain top-level QWidget, reports the role of a widget's client area ("filler" to AT-SPI), and the
// radio buttons, which are not auto-exclusive (ui/radio_button.h), report check boxes.
#pragma once

namespace ui {

// Gives MainWindow the window role and RadioButton the radio-button role. Call it before such a
// widget is first asked for its accessible object; calling it again changes nothing.
void InstallAccessibleRoles();

}  // namespace ui
