// The builders of the control kinds.
#include "ui/control_builders.h"

#include <QPalette>

#include "ui/fonts.h"
#include "ui/inactive_selection.h"

namespace ui {

using search::ControlFont;
using search::TextColour;
namespace {

QString TextOf(const ControlDesign& design) {
    return QString::fromUtf8(design.Text.data(), static_cast<qsizetype>(design.Text.size()));
}

QRect PlaceOf(const ControlDesign& design) {
    return {design.X, design.Y, design.Width, design.Height};
}

QFont FontOf(const ControlDesign& design) {
    switch (design.Font) {
        case ControlFont::Caption:
            return YouYuanFont(14, false);
        case ControlFont::Bold:
            return YouYuanFont(12, true);
        case ControlFont::Default:
            break;
    }
    return DefaultFont();
}

void SetTextColour(QWidget* widget, TextColour colour) {
    if (colour == TextColour::Default) {
        return;
    }
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText,
                     colour == TextColour::Blue ? QColor(0, 0, 255) : QColor(255, 0, 0));
    widget->setPalette(palette);
}

// A date box and the list lay out their parts by their font and size, so they take both when they
// are made; they are only named afterwards.
template <typename Widget>
Widget* Named(Widget* widget, const ControlDesign& design) {
    widget->setObjectName(QString::fromUtf8(design.Name.data(), static_cast<qsizetype>(design.Name.size())));
    return widget;
}

// The settings every other kind shares: name, place, size, font and text colour.
template <typename Widget>
Widget* Placed(Widget* widget, const ControlDesign& design) {
    Named(widget, design);
    widget->setGeometry(PlaceOf(design));
    widget->setFont(FontOf(design));
    SetTextColour(widget, design.Colour);
    return widget;
}

}  // namespace

QGroupBox* ControlBuilder<ControlKind::GroupBox>::Build(QWidget* parent, const ControlDesign& design) {
    return Placed(new QGroupBox(TextOf(design), parent), design);
}

QLabel* ControlBuilder<ControlKind::Label>::Build(QWidget* parent, const ControlDesign& design) {
    auto* label = Placed(new QLabel(TextOf(design), parent), design);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setAutoFillBackground(false);
    return label;
}

RadioButton* ControlBuilder<ControlKind::RadioButton>::Build(QWidget* parent, const ControlDesign& design) {
    auto* radio = Placed(new RadioButton(TextOf(design), parent), design);
    radio->setChecked(design.Selected);
    return radio;
}

QCheckBox* ControlBuilder<ControlKind::CheckBox>::Build(QWidget* parent, const ControlDesign& design) {
    auto* box = Placed(new QCheckBox(TextOf(design), parent), design);
    box->setChecked(design.Selected);
    return box;
}

IntegerEdit* ControlBuilder<ControlKind::IntegerEdit>::Build(QWidget* parent, const ControlDesign& design) {
    auto* edit = Placed(new IntegerEdit(parent), design);
    edit->setText(TextOf(design));
    HideInactiveSelection(edit);
    return edit;
}

QLineEdit* ControlBuilder<ControlKind::LineEdit>::Build(QWidget* parent, const ControlDesign& design) {
    auto* edit = Placed(new QLineEdit(TextOf(design), parent), design);
    HideInactiveSelection(edit);
    return edit;
}

// Several lines wrapped at the box's width, a vertical scroll bar, Enter starting a new line; Tab
// leaves the box as in any other control.
QPlainTextEdit* ControlBuilder<ControlKind::MultiLineEdit>::Build(QWidget* parent,
                                                                  const ControlDesign& design) {
    auto* edit = Placed(new QPlainTextEdit(TextOf(design), parent), design);
    edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setTabChangesFocus(true);
    HideInactiveSelection(edit);
    return edit;
}

DateBox* ControlBuilder<ControlKind::DateBox>::Build(QWidget* parent, const ControlDesign& design) {
    return Named(new DateBox(parent, PlaceOf(design), FontOf(design)), design);
}

// An ordinary push button: Enter anywhere in the window never presses it.
QPushButton* ControlBuilder<ControlKind::PushButton>::Build(QWidget* parent, const ControlDesign& design) {
    auto* button = Placed(new QPushButton(TextOf(design), parent), design);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

ReportList* ControlBuilder<ControlKind::ReportList>::Build(QWidget* parent, const ControlDesign& design) {
    return Named(new ReportList(parent, PlaceOf(design), FontOf(design)), design);
}

// Its one part is the status line, which the window adds.
QStatusBar* ControlBuilder<ControlKind::StatusBar>::Build(QWidget* parent, const ControlDesign& design) {
    auto* bar = Placed(new QStatusBar(parent), design);
    bar->setSizeGripEnabled(false);
    return bar;
}

}  // namespace ui
