// What a screen reader is told: the window is a window named by its title, each radio button a
// radio button with its caption and checked state, whose press acts as the user's click; the check
// box stays a check box.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QTemporaryDir>

#include "search/control_table.h"
#include "tests/gui/recording_desktop.h"
#include "ui/main_window.h"

namespace ui {

using search::kControlTable;
using search::RadioGroupOf;
namespace {

// Each test builds a fresh window over a fresh temporary folder, with a recording desktop, so no
// dialog or browser reaches the desktop and no test sees another's files.
class AccessibleRoles : public ::testing::Test {
protected:
    // The tests assert the result is not null before they use it.
    QAccessibleInterface* Of(Control control) const {
        return QAccessible::queryAccessibleInterface(window_.Form().Widget(control));
    }

    // Declared before window_ on purpose: members are built in declaration order, so the folder
    // exists when its path is handed to the window.
    QTemporaryDir folder_;
    MainWindow window_{folder_.path().toStdU16String(), std::make_unique<testsupport::RecordingDesktop>()};
};

TEST_F(AccessibleRoles, TheWindowIsAWindowNamedByItsTitle) {
    window_.show();
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&window_);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("拾穗集搜索采集器 v1.0"));
    EXPECT_GT(window->childCount(), 0);
    // The first child names the window as its parent, so a screen reader can walk the tree down
    // and back up.
    EXPECT_EQ(window->child(0)->parent()->object(), &window_);
}

TEST_F(AccessibleRoles, EveryRadioButtonIsARadioButtonWithItsCaptionAndState) {
    int radioButtons = 0;
    for (const ControlDesign& design : kControlTable) {
        if (design.Kind != ControlKind::RadioButton) {
            continue;
        }
        ++radioButtons;
        SCOPED_TRACE(std::string(design.Name));
        QAccessibleInterface* button = Of(design.Id);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->role(), QAccessible::RadioButton);
        EXPECT_EQ(button->text(QAccessible::Name),
                  QString::fromUtf8(design.Text.data(), static_cast<qsizetype>(design.Text.size())));
        EXPECT_TRUE(button->state().checkable);
        EXPECT_EQ(static_cast<bool>(button->state().checked), design.Selected);
        // Reading the state again after flipping it shows that the accessible state follows the
        // widget as it is now, not as it was when the interface was queried.
        window_.SetSelected(design.Id, !design.Selected);
        EXPECT_EQ(static_cast<bool>(button->state().checked), !design.Selected);
    }
    // Counting guards against a loop that passes because it checked nothing: the table must still
    // hold all 14 radio buttons.
    EXPECT_EQ(radioButtons, 14);
    EXPECT_EQ(Of(Control::选择框1)->role(), QAccessible::CheckBox);
    EXPECT_EQ(Of(Control::按钮EX1)->role(), QAccessible::Button);
}

TEST_F(AccessibleRoles, ARadioButtonsPressAndToggleActAsTheUsersClick) {
    for (const QString& action :
         {QAccessibleActionInterface::pressAction(), QAccessibleActionInterface::toggleAction()}) {
        SCOPED_TRACE(action.toStdString());
        for (Control control : RadioGroupOf(Control::单选框1)) {
            // SetSelected changes that control alone, so the whole group starts selected; only a
            // real click's behaviour can leave 单选框3 as the one selected member.
            window_.SetSelected(control, true);
        }
        QAccessibleActionInterface* actions = Of(Control::单选框3)->actionInterface();
        ASSERT_NE(actions, nullptr);
        ASSERT_TRUE(actions->actionNames().contains(action));
        actions->doAction(action);
        // The action runs twice, because a second press on a selected radio button must leave it
        // selected, as a click does, and not toggle it off.
        actions->doAction(action);
        for (Control control : RadioGroupOf(Control::单选框1)) {
            EXPECT_EQ(window_.IsSelected(control), control == Control::单选框3);
        }
        EXPECT_TRUE(window_.IsSelected(Control::单选框EX1)) << "other group boxes keep their states";
    }
}

}  // namespace
}  // namespace ui
