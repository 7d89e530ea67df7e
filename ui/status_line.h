// The status bar's one text field, spanning the whole bar: the program's one feedback line. Every
// status text the window shows is written through here: search results, tips, the list actions'
// messages and the welcome text.
#pragma once

#include <QLabel>
#include <QStatusBar>
#include <QString>

namespace ui {

class StatusLine {
public:
    // Adds part 0 to `bar`, empty.
    explicit StatusLine(QStatusBar* bar);

    // Replaces the text shown, as plain text; a long text is cut at the bar's end.
    void Show(const QString& text);
    QString Text() const;

private:
    QLabel* part0_;
};

}  // namespace ui
