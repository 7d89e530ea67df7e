// The status bar's one text field.
#include "ui/status_line.h"

#include "ui/fonts.h"

namespace ui {

StatusLine::StatusLine(QStatusBar* bar) : part0_(new QLabel(bar)) {
    part0_->setObjectName("状态条1_part0");
    part0_->setFont(DefaultFont());
    part0_->setTextFormat(Qt::PlainText);
    // A long text is cut at the bar's end instead of widening the bar.
    part0_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bar->addWidget(part0_, 1);
}

void StatusLine::Show(const QString& text) {
    part0_->setText(text);
}

QString StatusLine::Text() const {
    return part0_->text();
}

}  // namespace ui
