// The accessible objects of the window and of its radio buttons.
#include "ui/accessible_roles.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "ui/main_window.h"
#include "ui/radio_button.h"

namespace ui {
namespace {

// A caption as it reads: "&&" is an ampersand, a single "&" only marks the shortcut letter.
QString WithoutMnemonic(const QString& caption) {
    QString text;
    text.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            if (i + 1 < caption.size() && caption[i + 1] == u'&') {
                text.append(u'&');
                ++i;
            }
            continue;
        }
        text.append(caption[i]);
    }
    return text;
}

// What Qt's own accessible button says of an auto-exclusive radio button: its caption as the name,
// its checked state, and press and toggle actions that both act as a click, so a screen reader
// selects the button the way the user's click does.
class AccessibleRadioButton : public QAccessibleWidget {
public:
    explicit AccessibleRadioButton(RadioButton* button)
        : QAccessibleWidget(button, QAccessible::RadioButton) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name && Button()->accessibleName().isEmpty()) {
            return WithoutMnemonic(Button()->text());
        }
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = Button()->isChecked();
        state.pressed = Button()->isDown();
        return state;
    }

    QStringList actionNames() const override {
        QStringList names;
        if (Button()->isEnabled()) {
            names << pressAction() << toggleAction();
        }
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (!Button()->isEnabled()) {
            return;
        }
        if (action == pressAction() || action == toggleAction()) {
            Button()->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    RadioButton* Button() const { return static_cast<RadioButton*>(widget()); }
};

// Qt asks the factories for each class name from the object's own up to QObject, and the first
// answer counts; Qt's own factory answers for the names of its widget classes, such as QRadioButton.
// Both classes here have a meta-object of their own, so their own name comes first.
QAccessibleInterface* AccessibleObject(const QString&, QObject* object) {
    if (auto* window = qobject_cast<MainWindow*>(object)) {
        return new QAccessibleWidget(window, QAccessible::Window);
    }
    if (auto* button = qobject_cast<RadioButton*>(object)) {
        return new AccessibleRadioButton(button);
    }
    return nullptr;
}

}  // namespace

void InstallAccessibleRoles() {
    QAccessible::installFactory(&AccessibleObject);
}

}  // namespace ui
