/*
 * Copies the inactive colour group's plain background and text colours over its selection colours,
 * so a selection drawn with that group looks like unselected text.
 */
#include "ui/inactive_selection.h"

#include <QPalette>
#include <QWidget>

namespace ui {

void HideInactiveSelection(QWidget* widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Inactive, QPalette::Base));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Inactive, QPalette::Text));
    widget->setPalette(palette);
}

}  // namespace ui
