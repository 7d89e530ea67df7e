// The window as the search sees it: texts in program text, states, caption, status text, the
// left-button events the input conveniences hang on.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <string>
#include <vector>

#include "search/control_table.h"
#include "tests/gui/window_fixture.h"

namespace ui {

using search::kControlTable;
namespace {

using WindowControlsOverWidgets = testsupport::ShownWindow;

const std::string kChinese = "\xc0\xac\xbb\xf8";  // "垃圾" in program text

// Each of the six edit boxes is written and read back in program text; because a round trip alone
// could hide the same mistake made in both directions, the third box's displayed QString is also
// checked directly.
TEST_F(WindowControlsOverWidgets, TextsTravelAsProgramText) {
    for (Control control : {Control::编辑框1, Control::编辑框2, Control::编辑框3, Control::编辑框4,
                            Control::编辑框5, Control::编辑框6}) {
        // Failures are tagged with the control's enum value so the failing box can be told apart.
        SCOPED_TRACE(static_cast<int>(control));
        window_->SetText(control, kChinese);
        EXPECT_EQ(window_->Text(control), kChinese);
    }
    EXPECT_EQ(Find<QPlainTextEdit>("编辑框3")->toPlainText(), QStringLiteral("垃圾"));
    // A four-byte GB18030 character survives the widgets too.
    const std::string emoji = "\x94\x39\xda\x33";  // U+1F603
    // Reuses the fourth box to show that a character of four bytes comes back byte for byte.
    window_->SetText(Control::编辑框4, emoji);
    EXPECT_EQ(window_->Text(Control::编辑框4), emoji);
}

// The widget holds a bare newline, while Text turns it back into CRLF; the '|' shows that other
// characters pass unchanged.
TEST_F(WindowControlsOverWidgets, MultiLineTextsUseWindowsLineBreaks) {
    window_->SetText(Control::编辑框3, "a|b\r\nc");
    EXPECT_EQ(Find<QPlainTextEdit>("编辑框3")->toPlainText(), "a|b\nc");
    EXPECT_EQ(window_->Text(Control::编辑框3), "a|b\r\nc");
}

// Reading a control of the wrong kind gives an empty string, false or a default DateTime; the two
// setters on wrong kinds are called only to show they do not fail, and nothing reads back what
// they did.
TEST_F(WindowControlsOverWidgets, ControlsOfAnotherKindReadAsNothing) {
    EXPECT_EQ(window_->Text(Control::单选框1), "");
    EXPECT_FALSE(window_->IsSelected(Control::编辑框1));
    window_->SetSelected(Control::编辑框1, true);
    window_->SetText(Control::单选框1, "x");
    EXPECT_EQ(window_->DateValue(Control::编辑框1), DateTime{});
}

// The caption set through the window must appear on the search button itself.
TEST_F(WindowControlsOverWidgets, CheckBoxAndCaption) {
    window_->SetSelected(Control::选择框1, false);
    EXPECT_FALSE(window_->IsSelected(Control::选择框1));
    window_->SetCaption("Stop");
    EXPECT_EQ(window_->Caption(), "Stop");
    EXPECT_EQ(window_->Form().按钮EX1->text(), "Stop");
}

// The markup stays as literal characters because the first status part's label uses plain-text
// format.
TEST_F(WindowControlsOverWidgets, StatusTextIsShownAsPlainText) {
    window_->SetStatusText("<b>" + kChinese + "</b>");
    EXPECT_EQ(window_->Status().Text(), QStringLiteral("<b>垃圾</b>"));
    EXPECT_EQ(Find<QLabel>("状态条1_part0")->textFormat(), Qt::PlainText);
}

TEST_F(WindowControlsOverWidgets, PendingEventsAreProcessed) {
    bool ran = false;
    QMetaObject::invokeMethod(
        window_.get(), [&] { ran = true; }, Qt::QueuedConnection);
    window_->ProcessPendingEvents();
    EXPECT_TRUE(ran);
}

// The expected names must match, in order, the LeftPressWatched entries of kControlTable, so
// reordering that table breaks this test; each control is then pressed at (5,5) on its child
// widget when one sits there, and the signal must still carry the outer control.
TEST_F(WindowControlsOverWidgets, LeftButtonOnInputBoxesIsReportedBeforeTheBoxHandlesIt) {
    const std::vector<std::string> watched = {"编辑框2",     "编辑框5",     "编辑框6",  "编辑框4",
                                              "日期框_起始", "日期框_截止", "透明标签2"};
    std::vector<std::string> watchedByTheTable;
    for (const ControlDesign& design : kControlTable) {
        if (design.LeftPressWatched) {
            watchedByTheTable.emplace_back(design.Name);
        }
    }
    EXPECT_EQ(watchedByTheTable, watched);

    QSignalSpy pressed(window_.get(), &MainWindow::leftButtonPressed);
    for (const std::string& name : watched) {
        SCOPED_TRACE(name);
        pressed.clear();
        QWidget* control = Find(name.c_str());
        QWidget* target = control->childAt(5, 5) != nullptr ? control->childAt(5, 5) : control;
        QTest::mousePress(target, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(5, 5));
        ASSERT_EQ(pressed.count(), 1);
        EXPECT_EQ(pressed.at(0).at(0).value<QWidget*>(), control);
    }
    // Other controls report nothing; the right button reports nothing.
    pressed.clear();
    // The keyword box is clicked on its viewport, the child a plain text edit takes mouse input
    // on, so the absence of a report is not just a missed hit.
    QTest::mouseClick(Find("编辑框1")->findChild<QWidget*>("qt_scrollarea_viewport"), Qt::LeftButton);
    QTest::mouseClick(Find("编辑框2"), Qt::RightButton);
    EXPECT_EQ(pressed.count(), 0);
}

}  // namespace
}  // namespace ui
