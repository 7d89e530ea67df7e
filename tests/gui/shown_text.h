// The text a control shows of its own: a group box's caption, the text of a button, option or
// label, the content of an edit box.
#pragma once

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <optional>

namespace testsupport {

// Nothing for kinds that show no text of their own, such as the list or a date box.
inline std::optional<QString> ShownText(QWidget* widget) {
    if (auto* box = qobject_cast<QGroupBox*>(widget)) {
        return box->title();
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        return button->text();
    }
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        return label->text();
    }
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        return line->text();
    }
    if (auto* lines = qobject_cast<QPlainTextEdit*>(widget)) {
        return lines->toPlainText();
    }
    return std::nullopt;
}

}  // namespace testsupport
