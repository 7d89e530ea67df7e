// A single-line box for whole numbers.
#include "ui/integer_edit.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <algorithm>
#include <cstdint>
#include <limits>

namespace ui {
namespace {

// Only ASCII digits and the minus sign pass, so full-width digits from an input method are dropped
// too.
bool IsAcceptedCharacter(QChar c) {
    return (c >= u'0' && c <= u'9') || c == u'-';
}

// Control characters (Backspace, the clipboard shortcuts) are not typed text and always pass; some
// platforms send a shortcut's letter with the Ctrl modifier instead of a control character.
bool IsTypedText(const QKeyEvent& event) {
    // Meta is checked as well as Ctrl, so a shortcut arriving with a letter still reaches the base
    // class.
    const bool shortcut = event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    return !shortcut && !event.text().isEmpty() && event.text().front().isPrint();
}

QString AcceptedCharacters(const QString& text) {
    QString accepted;
    for (QChar c : text) {
        if (IsAcceptedCharacter(c)) {
            accepted += c;
        }
    }
    return accepted;
}

// Reads like the C runtime's 64-bit conversion: saturates instead of wrapping.
std::int64_t ReadInt64(const QString& text) {
    qsizetype pos = 0;
    // White space here is the blank and tab, line feed, vertical tab, form feed and carriage
    // return, as the C runtime skips them.
    while (pos < text.size() && (text[pos] == u' ' || (text[pos] >= u'\t' && text[pos] <= u'\r'))) {
        ++pos;
    }
    bool negative = false;
    if (pos < text.size() && (text[pos] == u'-' || text[pos] == u'+')) {
        negative = text[pos] == u'-';
        ++pos;
    }
    // kLimit is 2^63, the magnitude of the lowest 64-bit value, so a negative number can reach it
    // exactly.
    constexpr std::uint64_t kLimit = std::uint64_t{std::numeric_limits<std::int64_t>::max()} + 1;
    std::uint64_t magnitude = 0;
    for (; pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9'; ++pos) {
        const unsigned digit = text[pos].unicode() - u'0';
        // The test is true when magnitude * 10 + digit would pass kLimit; once capped, magnitude
        // stays at kLimit for any later digits.
        magnitude = magnitude > (kLimit - digit) / 10 ? kLimit : magnitude * 10 + digit;
    }
    if (negative) {
        return magnitude == kLimit ? std::numeric_limits<std::int64_t>::min()
                                   : -static_cast<std::int64_t>(magnitude);
    }
    // A positive magnitude of kLimit is one too large and becomes the 64-bit maximum.
    return static_cast<std::int64_t>(std::min(magnitude, kLimit - 1));
}

}  // namespace

QString NormalisedIntegerText(const QString& text) {
    // For example, "  -12abc" reads as -12 and gives "-12", "99999999999" gives "2147483647", and
    // "abc" reads as 0 and gives "".
    const std::int64_t value = std::clamp<std::int64_t>(
        ReadInt64(text), std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    return value == 0 ? QString() : QString::number(value);
}

IntegerEdit::IntegerEdit(QWidget* parent) : QLineEdit(parent) {}

void IntegerEdit::keyPressEvent(QKeyEvent* event) {
    // A key whose text holds any character other than a digit or "-" is dropped whole; "-" is
    // taken at any position, so "1-2" can be typed and later reads as 1.
    if (IsTypedText(*event) && AcceptedCharacters(event->text()) != event->text()) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void IntegerEdit::inputMethodEvent(QInputMethodEvent* event) {
    // Text composed with an input method is typed text too.
    if (!event->commitString().isEmpty() &&
        AcceptedCharacters(event->commitString()) != event->commitString()) {
        // The preedit text and its attributes are kept; only the committed text is filtered, so
        // "12a" commits as "12" over the same replacement range.
        QInputMethodEvent filtered(event->preeditString(), event->attributes());
        filtered.setCommitString(AcceptedCharacters(event->commitString()), event->replacementStart(),
                                 event->replacementLength());
        QLineEdit::inputMethodEvent(&filtered);
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

void IntegerEdit::focusOutEvent(QFocusEvent* event) {
    const QString normalised = NormalisedIntegerText(text());
    if (normalised != text()) {
        // After the text is replaced, the cursor goes back to where the selection or cursor was,
        // limited to the new text's length.
        const int formerStart = hasSelectedText() ? selectionStart() : cursorPosition();
        setText(normalised);
        setCursorPosition(std::min<int>(formerStart, normalised.size()));
    }
    QLineEdit::focusOutEvent(event);
}

}  // namespace ui
