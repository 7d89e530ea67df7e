// One builder per kind of control: it makes the widget of a row of the control table under its
// parent, with the row's name as objectName, its place, size, text, font, colour and start state,
// and the settings every control of that kind has. Widget is the type the form holds it as.
#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>

#include "search/control_table.h"
#include "ui/date_box.h"
#include "ui/integer_edit.h"
#include "ui/radio_button.h"
#include "ui/report_list.h"

namespace ui {

using search::ControlDesign;
using search::ControlKind;

template <ControlKind>
struct ControlBuilder;

template <>
struct ControlBuilder<ControlKind::GroupBox> {
    using Widget = QGroupBox;
    static Widget* Build(QWidget* parent, const ControlDesign& design);
};

template <>
struct ControlBuilder<ControlKind::Label> {
    using Widget = QLabel;
    static Widget* Build(QWidget* parent, const ControlDesign& design);
};

template <>
struct ControlBuilder<ControlKind::RadioButton> {
    using Widget = RadioButton;
    static Widget* Build(QWidget* parent, const ControlDesign& design);
};

template <>
struct ControlBuilder<ControlKind::CheckBox> {
    using Widget = QCheckBox;
    static Widget* Build(QWidget* parent, const ControlDesign& design);
};

template <>
struct ControlBuilder<ControlKind::IntegerEdit> {
    using Widget = IntegerEdit;
    static Widget* Build(QWidget* parent, const ControlDesign& design);
};

template <>
struct ControlBuilder<ControlKind::LineEdit> {
    using Widget = QLineEdit;
    static Widget* Build(QWidget* parent, const ControlDesign& design);
};

template <>
struct ControlBuilder<ControlKind::MultiLineEdit> {
    using Widget = QPlainTextEdit;
    static Widget* Build(QWidget* parent, const ControlDesign& design);
};

template <>
struct ControlBuilder<ControlKind::DateBox> {
    using Widget = DateBox;
    static Widget* Build(QWidget* parent, const ControlDesign& design);
};

template <>
struct ControlBuilder<ControlKind::PushButton> {
    using Widget = QPushButton;
    static Widget* Build(QWidget* parent, const ControlDesign& design);
};

template <>
struct ControlBuilder<ControlKind::ReportList> {
    using Widget = ReportList;
    static Widget* Build(QWidget* parent, const ControlDesign& design);
};

template <>
struct ControlBuilder<ControlKind::StatusBar> {
    using Widget = QStatusBar;
    static Widget* Build(QWidget* parent, const ControlDesign& design);
};

template <ControlKind kind>
using WidgetOf = typename ControlBuilder<kind>::Widget;

}  // namespace ui
