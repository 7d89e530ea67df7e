// Radio buttons: a click by the user selects the button and clears the others of its group box;
// the program sets one button alone.
#include <QRadioButton>

#include "search/control_table.h"
#include "tests/gui/window_fixture.h"

namespace ui {

using search::kControlTable;
using search::RadioGroupOf;
namespace {

using RadioButtons = testsupport::ShownWindow;

const std::vector<Control> kTimeOptions = RadioGroupOf(Control::单选框1);
const std::vector<Control> kSources = RadioGroupOf(Control::单选框EX1);

TEST_F(RadioButtons, SettingFromTheProgramChangesThatButtonAlone) {
    window_->SetSelected(Control::单选框1, true);
    window_->SetSelected(Control::单选框5, true);
    EXPECT_TRUE(window_->IsSelected(Control::单选框1));
    EXPECT_TRUE(window_->IsSelected(Control::单选框5));
    EXPECT_TRUE(window_->IsSelected(Control::单选框6));

    window_->SetSelected(Control::单选框6, false);
    EXPECT_FALSE(window_->IsSelected(Control::单选框6));
    EXPECT_TRUE(window_->IsSelected(Control::单选框1));
}

TEST_F(RadioButtons, UserClickSelectsTheButtonAndClearsTheRestOfItsGroupBoxOnly) {
    for (Control control : kTimeOptions) {
        window_->SetSelected(control, true);
    }
    QTest::mouseClick(Find<QRadioButton>("单选框2"), Qt::LeftButton);
    for (Control control : kTimeOptions) {
        EXPECT_EQ(window_->IsSelected(control), control == Control::单选框2) << static_cast<int>(control);
    }
    // The other group boxes keep their states.
    EXPECT_TRUE(window_->IsSelected(Control::单选框EX1));
    EXPECT_TRUE(window_->IsSelected(Control::单选框EX5));
}

TEST_F(RadioButtons, ClickOnASelectedButtonKeepsItSelected) {
    QTest::mouseClick(Find<QRadioButton>("单选框EX1"), Qt::LeftButton);
    EXPECT_TRUE(window_->IsSelected(Control::单选框EX1));
    for (Control control : kSources) {
        EXPECT_EQ(window_->IsSelected(control), control == Control::单选框EX1) << static_cast<int>(control);
    }
}

TEST_F(RadioButtons, SpaceBarActsLikeAClick) {
    auto* manual = Find<QRadioButton>("单选框EX4");
    Focus(manual);
    QTest::keyClick(manual, Qt::Key_Space);
    EXPECT_TRUE(window_->IsSelected(Control::单选框EX4));
    EXPECT_FALSE(window_->IsSelected(Control::单选框EX5));
}

TEST_F(RadioButtons, ProgramSelectionLeavesTheOtherButtonsUntouched) {
    int toggledOthers = 0;
    QObject::connect(Find<QRadioButton>("单选框6"), &QRadioButton::toggled, [&](bool) { ++toggledOthers; });
    window_->SetSelected(Control::单选框3, true);
    EXPECT_EQ(toggledOthers, 0) << "selecting from the program must not clear 单选框6";
}

// Every group box of the table is one group: a click on any of its radio buttons, with every radio
// button of the window selected before, leaves that one selected in its group box and the other
// group boxes as they were.
TEST_F(RadioButtons, EveryGroupBoxIsOneExclusiveGroupForClicks) {
    for (const ControlDesign& clicked : kControlTable) {
        if (clicked.Kind != ControlKind::RadioButton) {
            continue;
        }
        SCOPED_TRACE(std::string(clicked.Name));
        for (const ControlDesign& design : kControlTable) {
            window_->SetSelected(design.Id, true);
        }
        QTest::mouseClick(Form().Widget(clicked.Id), Qt::LeftButton);
        for (const ControlDesign& design : kControlTable) {
            if (design.Kind == ControlKind::RadioButton) {
                EXPECT_EQ(window_->IsSelected(design.Id),
                          design.Id == clicked.Id || design.Parent != clicked.Parent)
                    << std::string(design.Name);
            }
        }
    }
}

}  // namespace
}  // namespace ui
