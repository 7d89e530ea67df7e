// The main window's form: a widget for every row of the control table (search/window_controls.def),
// named after its control and typed by its kind, plus the tips timer and the list's pop-up menu.
#pragma once

#include <QAction>
#include <QMenu>
#include <QSize>
#include <QTimer>

#include "search/window_controls.h"
#include "ui/control_builders.h"

namespace ui {

using search::Control;
using search::ControlKind;

// The window's client area: wide enough for the rightmost group box, high enough for the list, the
// line under it and the status bar. With a usual frame the outer size is the design's 1045 x 586.
inline constexpr QSize kClientSize(1040, 556);
inline constexpr QSize kOuterSize(1045, 586);

inline constexpr int kTipsPeriodMs = 20000;

struct MainWindowForm {
#define CONTROL(name, kind, ...) WidgetOf<ControlKind::kind>* name = nullptr;
#include "search/window_controls.def"
#undef CONTROL

    QTimer* tips = nullptr;
    // the list's pop-up menu, never shown as a menu bar
    QMenu* ListMenu = nullptr;
    QAction* OpenSelectedItem = nullptr;
    QAction* CopySelectedItem = nullptr;
    QAction* DeleteSelectedItem = nullptr;
    QAction* DeleteAllItem = nullptr;
    QAction* AdvertItem = nullptr;
    // after the five above and a separator
    QAction* CopyTitlesAndLinksItem = nullptr;
    QAction* ExportCsvItem = nullptr;

    // The widget of `control`.
    QWidget* Widget(Control control) const;
};

// Creates every control of the table as a child of `window` or of its group box, and the menu and
// timer the window owns. The timer is not started here.
MainWindowForm BuildMainWindowForm(QWidget* window);

}  // namespace ui
