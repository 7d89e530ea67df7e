// The result list's actions: the double-click, the pop-up menu shown only with a selection, the rows
// "打开所选链接" and "复制所选链接" take from Shift blocks and Ctrl scatters, "删除所选" with its
// renumbering, "删除全部" behind its box, the project's home page, links that are not web addresses
// left unopened, and "复制所选标题和链接" as two columns a spreadsheet pastes.
#include <QContextMenuEvent>
#include <QSignalSpy>
#include <QTimer>
#include <random>

#include "tests/gui/rows_fixture.h"
#include "tests/gui/window_fixture.h"
#include "ui/link_opening.h"
#include "ui/list_actions.h"
#include "ui/maker_site.h"

namespace ui {
namespace {

using ListActions = testsupport::ShownWindow;

using testsupport::Link;
using testsupport::Title;
using ListActionsOnRows = testsupport::ShownRows;

// A selection made with the mouse, as rows clicked with their modifiers.
struct Selection {
    const char* Name;
    // Row index and the modifier held while clicking it, in click order; a plain click starts a
    // new selection.
    std::vector<std::pair<int, Qt::KeyboardModifiers>> Clicks;
    // As many consecutive rows as are selected, starting at the lowest selected one: Ctrl on rows
    // 2 and 5 gives rows 2 and 3, and rows 6 and 4 picked bottom up give 4 and 5.
    std::vector<int> Visited;  // the rows that open and copy take
    // Indices into the eight filled rows of those not selected; unlike Visited it follows the true
    // selection.
    std::vector<int> Left;     // the rows that "删除所选" leaves
};

// The last case, a plain click on row 0 and Shift on row 7, selects all eight rows and must leave
// none.
const Selection kSelections[] = {
    {"one row", {{3, Qt::NoModifier}}, {3}, {0, 1, 2, 4, 5, 6, 7}},
    {"Shift block 2 to 4", {{2, Qt::NoModifier}, {4, Qt::ShiftModifier}}, {2, 3, 4}, {0, 1, 5, 6, 7}},
    {"Ctrl rows 2 and 5", {{2, Qt::NoModifier}, {5, Qt::ControlModifier}}, {2, 3}, {0, 1, 3, 4, 6, 7}},
    {"Ctrl rows 0, 3 and 7",
     {{0, Qt::NoModifier}, {3, Qt::ControlModifier}, {7, Qt::ControlModifier}},
     {0, 1, 2},
     {1, 2, 4, 5, 6}},
    {"Shift block 1 to 4 less row 2",
     {{1, Qt::NoModifier}, {4, Qt::ShiftModifier}, {2, Qt::ControlModifier}},
     {1, 2, 3},
     {0, 2, 5, 6, 7}},
    {"Ctrl rows picked bottom up",
     {{6, Qt::NoModifier}, {4, Qt::ControlModifier}},
     {4, 5},
     {0, 1, 2, 3, 5, 7}},
    {"every row", {{0, Qt::NoModifier}, {7, Qt::ShiftModifier}}, {0, 1, 2, 3, 4, 5, 6, 7}, {}},
};

TEST_F(ListActionsOnRows, OpenCopyAndDeleteTakeTheirRowsForEverySelection) {
    for (const Selection& selection : kSelections) {
        SCOPED_TRACE(selection.Name);
        // Each case starts from an empty list and a fresh recorder, so Opened and Clipboard hold
        // only its own requests.
        window_->DeleteAllRows();
        *desktop_ = testsupport::RecordingDesktop{};
        Fill(8);
        for (const auto& [row, modifiers] : selection.Clicks) {
            Click(row, modifiers);
        }
        QStringList visitedLinks;
        for (int row : selection.Visited) {
            visitedLinks.append(Link(row));
        }

        // Open and copy run before delete because the deletion changes the rows the selection
        // names.
        Form().OpenSelectedItem->trigger();
        EXPECT_EQ(desktop_->Opened, visitedLinks) << "in order, one request a row";
        EXPECT_EQ(Status(), QString()) << "opening shows nothing";

        Form().CopySelectedItem->trigger();
        // One clipboard write, the links joined by CRLF with none after the last.
        EXPECT_EQ(desktop_->Clipboard, QStringList{visitedLinks.join("\r\n")});
        EXPECT_EQ(Status(), QStringLiteral("已复制%1条结果!").arg(visitedLinks.size()));

        Form().DeleteSelectedItem->trigger();
        QStringList leftTitles;
        for (int row : selection.Left) {
            leftTitles.append(Title(row));
        }
        EXPECT_EQ(Titles(), leftTitles);
        // The remaining rows are renumbered from 1 and the selection is gone.
        EXPECT_TRUE(NumberedFromOne());
        EXPECT_EQ(List()->SelectedRowCount(), 0);
        // Clearing the status lets the next case's check that opening shows nothing start from an
        // empty bar.
        window_->Status().Show(QString());
    }
}

TEST_F(ListActionsOnRows, CopyJoinsLinksWithLineBreaksAndNoneAfterTheLast) {
    Fill(4);
    const QString links[] = {"a", "b", "c", "d"};
    for (int row = 0; row < 4; ++row) {
        List()->SetCell(row, ResultColumn::Link, links[row]);
    }
    Click(1);
    Click(3, Qt::ShiftModifier);
    CopySelectedLinks(*List(), window_->Status(), *desktop_);
    // Clipboard keeps one entry per write, so value(0) is this first copy and value(1) the next.
    EXPECT_EQ(desktop_->Clipboard.value(0), QStringLiteral("b\r\nc\r\nd"));
    EXPECT_EQ(Status(), QStringLiteral("已复制3条结果!"));

    Click(0);
    CopySelectedLinks(*List(), window_->Status(), *desktop_);
    EXPECT_EQ(desktop_->Clipboard.value(1), QStringLiteral("a"));
    EXPECT_EQ(Status(), QStringLiteral("已复制1条结果!"));
}

TEST_F(ListActionsOnRows, ARefusingClipboardLeavesTheStatusBarAlone) {
    Fill(2);
    Click(0);
    Click(1, Qt::ShiftModifier);
    window_->Status().Show("欢迎~");
    desktop_->ClipboardTakesText = false;
    CopySelectedLinks(*List(), window_->Status(), *desktop_);
    // The refused write is still recorded; what matters is that no count replaces "欢迎~".
    EXPECT_EQ(desktop_->Clipboard.size(), 1);
    EXPECT_EQ(Status(), QStringLiteral("欢迎~"));
}

TEST_F(ListActionsOnRows, AnEmptyLinkGivesAnEmptyLineAndOpensNothing) {
    Fill(3);
    List()->SetCell(1, ResultColumn::Link, QString());
    Click(0);
    Click(2, Qt::ShiftModifier);
    CopySelectedLinks(*List(), window_->Status(), *desktop_);
    // Row 1's empty link leaves an empty line between the other two links.
    EXPECT_EQ(desktop_->Clipboard.value(0), Link(0) + "\r\n\r\n" + Link(2));
    window_->Status().Show(QString());
    OpenSelectedLinks(*List(), window_->Status(), *desktop_);
    EXPECT_EQ(desktop_->Opened, (QStringList{Link(0), Link(2)}));
    EXPECT_EQ(Status(), QString()) << "an empty cell is no refused link";
}

TEST_F(ListActionsOnRows, FiveRowsLessRowsTwoAndFourAreRenumberedOneToThree) {
    Fill(5);
    Click(1);
    Click(3, Qt::ControlModifier);
    // Ctrl on rows 1 and 3 removes them; the three left are numbered 1 to 3 and the model shows
    // exactly three rows.
    DeleteSelectedRows(*List());
    EXPECT_EQ(Titles(), (QStringList{Title(0), Title(2), Title(4)}));
    EXPECT_EQ(List()->Cell(0, ResultColumn::Number), "1");
    EXPECT_EQ(List()->Cell(1, ResultColumn::Number), "2");
    EXPECT_EQ(List()->Cell(2, ResultColumn::Number), "3");
    EXPECT_EQ(List()->model()->rowCount(), 3) << "the view shows the rows that are left";
}

TEST_F(ListActionsOnRows, RenumberingRunsAlsoWhenNothingIsSelected) {
    Fill(3);
    List()->SetCell(0, ResultColumn::Number, "7");
    List()->SetCell(2, ResultColumn::Number, "");
    // With nothing selected no row goes, yet the stray "7" and the empty number are rewritten to
    // 1, 2, 3.
    DeleteSelectedRows(*List());
    EXPECT_EQ(List()->RowCount(), 3);
    EXPECT_TRUE(NumberedFromOne());
}

// The deletion works on the whole selection at once; its result must be that of deleting the first
// selected row again and again.
TEST_F(ListActionsOnRows, DeletingAScatteredSelectionLeavesWhatTheRowByRowLoopLeaves) {
    constexpr int kRows = 600;
    Fill(kRows);
    // A fixed seed makes the same rows selected on every run; about one row in three is chosen.
    std::mt19937 random(5);
    std::vector<bool> selected(kRows);
    QItemSelection selection;
    for (int row = 0; row < kRows; ++row) {
        selected[row] = random() % 3 == 0;
        if (selected[row]) {
            // Each selected row is added as its own range over columns 0 to 2.
            selection.select(List()->model()->index(row, 0), List()->model()->index(row, 2));
        }
    }
    // Blocks that overlap and touch the single rows, as repeated Shift and Ctrl clicks leave them.
    for (int first : {10, 11, 300}) {
        // Ranges 10 to 17 and 11 to 18 overlap, and each block touches any random single rows
        // around it.
        selection.select(List()->model()->index(first, 0), List()->model()->index(first + 7, 2));
        // The eight rows first to first+7 are marked to match the range just selected.
        std::fill(selected.begin() + first, selected.begin() + first + 8, true);
    }
    List()->selectionModel()->select(selection, QItemSelectionModel::Select);

    std::vector<QString> expected;
    for (int row = 0; row < kRows; ++row) {
        expected.push_back(Title(row));
    }
    std::vector<bool> loopSelection = selected;
    // Erasing the first marked row and its title again and again shifts the rest up, the
    // row-by-row result the bulk deletion must equal.
    for (auto first = std::find(loopSelection.begin(), loopSelection.end(), true);
         first != loopSelection.end(); first = std::find(loopSelection.begin(), loopSelection.end(), true)) {
        expected.erase(expected.begin() + (first - loopSelection.begin()));
        loopSelection.erase(first);
    }

    // Overlapping ranges must count each row once.
    EXPECT_EQ(List()->SelectedRowCount(), std::count(selected.begin(), selected.end(), true));
    DeleteSelectedRows(*List());
    // ASSERT stops at the first mismatch, so 600 rows cannot flood the output.
    ASSERT_EQ(List()->RowCount(), static_cast<int>(expected.size()));
    for (int row = 0; row < List()->RowCount(); ++row) {
        ASSERT_EQ(List()->Cell(row, ResultColumn::Title), expected[row]) << "row " << row;
    }
    EXPECT_TRUE(NumberedFromOne());
}

TEST_F(ListActionsOnRows, DeletionAndRenumberingReachTheViewInOneResetAndOneChange) {
    Fill(50);
    Click(3);
    Click(9, Qt::ControlModifier);
    Click(20, Qt::ControlModifier);
    QSignalSpy removed(List()->model(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(List()->model(), &QAbstractItemModel::modelReset);
    QSignalSpy changed(List()->model(), &QAbstractItemModel::dataChanged);
    DeleteSelectedRows(*List());
    // Three of 50 rows go, leaving 47: the model signals one reset and no row removals.
    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(reset.count(), 1);
    ASSERT_EQ(changed.count(), 1) << "not one repaint a row";
    EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>().row(), 0);
    // The single renumbering change spans rows 0 to 46, the last one left, which now shows 47.
    EXPECT_EQ(changed.at(0).at(1).value<QModelIndex>().row(), 46);
    EXPECT_EQ(List()->model()->data(List()->model()->index(46, 0), Qt::DisplayRole).toString(), "47");
}

// A search appends rows between its event-processing points while the list holds them back from
// the view; a deletion then must keep them, in their place, and number them too.
TEST_F(ListActionsOnRows, RowsAppendedButNotYetShownSurviveADeletion) {
    Fill(4);
    Click(1);
    for (int i = 4; i < 6; ++i) {
        // AppendRow adds rows the list holds back from the view until ShowNewRows, as a running
        // search does.
        const int row = List()->AppendRow(QString::number(i + 1));
        List()->SetCell(row, ResultColumn::Title, Title(i));
    }
    DeleteSelectedRows(*List());
    // Deleting selected row 1 keeps the held-back rows 4 and 5 after the others, numbered on.
    EXPECT_EQ(Titles(), (QStringList{Title(0), Title(2), Title(3), Title(4), Title(5)}));
    EXPECT_TRUE(NumberedFromOne());
    List()->ShowNewRows();
    // Once shown, the view has all five rows.
    EXPECT_EQ(List()->model()->rowCount(), 5);
}

TEST_F(ListActionsOnRows, DeletingKeepsTheListScrolledWhereItWas) {
    Fill(300);
    QCoreApplication::processEvents();
    // Row 100 is scrolled to the top; processing events lets the layout settle so rowAt reads the
    // new position.
    List()->scrollTo(List()->model()->index(100, 0), QAbstractItemView::PositionAtTop);
    QCoreApplication::processEvents();
    const int top = List()->rowAt(0);
    ASSERT_GT(top, 90);
    // Both deleted rows lie below the top row, so the top row's index and title stay and so must
    // the scroll position.
    Click(top + 3);
    Click(top + 5, Qt::ControlModifier);
    DeleteSelectedRows(*List());
    QCoreApplication::processEvents();
    EXPECT_EQ(List()->rowAt(0), top);
    EXPECT_EQ(List()->Cell(top, ResultColumn::Title), Title(top));
}

TEST_F(ListActionsOnRows, DeleteAllAsksFirstAndKeepsTheRowsOnNo) {
    Fill(3);
    // On No, the question is asked once with its text and caption and all three rows stay.
    desktop_->AnswerYes = false;
    Form().DeleteAllItem->trigger();
    ASSERT_EQ(desktop_->Questions.size(), 1u);
    EXPECT_EQ(desktop_->Questions[0].first, QStringLiteral("确定删除全部内容？"));
    EXPECT_EQ(desktop_->Questions[0].second, QStringLiteral("警告："));
    EXPECT_EQ(Titles(), (QStringList{Title(0), Title(1), Title(2)}));

    desktop_->AnswerYes = true;
    Form().DeleteAllItem->trigger();
    EXPECT_EQ(List()->RowCount(), 0);
    EXPECT_EQ(List()->model()->rowCount(), 0);
    // After Yes the list and model are empty, so the next appended row gets index 0.
    EXPECT_EQ(window_->AppendRow("1"), 0);
}

TEST_F(ListActionsOnRows, DoubleClickOpensTheRowsLinkAndNothingBelowTheRowsOrForAnEmptyLink) {
    Fill(3);
    List()->SetCell(2, ResultColumn::Link, QString());
    DoubleClickRow(1);
    EXPECT_EQ(desktop_->Opened, QStringList{Link(1)});
    // A double-click below the rows selects nothing and opens nothing.
    DoubleClick(BelowTheLastRow());
    EXPECT_EQ(List()->FirstSelectedRow(), -1);
    // Row 2's empty link opens nothing and puts nothing on the status bar.
    DoubleClickRow(2);
    EXPECT_EQ(desktop_->Opened, QStringList{Link(1)});
    EXPECT_EQ(Status(), QString());
}

TEST_F(ListActions, DoubleClickOnAnEmptyListDoesNothing) {
    QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_TRUE(desktop_->Opened.isEmpty());
    EXPECT_EQ(Status(), QString());
}

// Text a web page put into a link cell that is not a web address: the desktop would hand it to a
// local program.
const char* const kNotWebAddresses[] = {
    "file:///etc/passwd", "javascript:alert(1)", "/usr/bin/xterm", "steam://run/10", "www.example.com",
};

TEST_F(ListActionsOnRows, LinksThatAreNotWebAddressesAreNotOpenedAndTheStatusBarSaysSo) {
    // Each bad text is tried alone on a one-row list so the status count is 1.
    for (const char* link : kNotWebAddresses) {
        SCOPED_TRACE(link);
        window_->DeleteAllRows();
        Fill(1);
        List()->SetCell(0, ResultColumn::Link, QString::fromUtf8(link));
        window_->Status().Show(QString());
        DoubleClickRow(0);
        EXPECT_TRUE(desktop_->Opened.isEmpty());
        EXPECT_EQ(Status(), QStringLiteral("有1条链接不是http或https网址，未打开"));
    }
}

TEST_F(ListActionsOnRows, OpenSelectedOpensTheWebAddressesAndCountsTheOthers) {
    Fill(4);
    List()->SetCell(0, ResultColumn::Link, "file:///etc/passwd");
    List()->SetCell(2, ResultColumn::Link, "javascript:alert(1)");
    Click(0);
    // Shift from row 0 to 3 selects four; rows 1 and 3 open in order and the two others are
    // counted.
    Click(3, Qt::ShiftModifier);
    OpenSelectedLinks(*List(), window_->Status(), *desktop_);
    EXPECT_EQ(desktop_->Opened, (QStringList{Link(1), Link(3)}));
    EXPECT_EQ(Status(), QStringLiteral("有2条链接不是http或https网址，未打开"));
}

TEST_F(ListActionsOnRows, RightClickPopsTheMenuUpThreePixelsRightOfAndBelowThePointer) {
    Fill(5);
    Click(2);
    const QPoint point = InsideScreenOnRow(2);
    const PopUp popUp = RightClick(point);
    ASSERT_TRUE(popUp.Shown);
    // The menu's top-left is the pointer's global position moved 3 pixels right and down.
    EXPECT_EQ(popUp.TopLeft, List()->viewport()->mapToGlobal(point) + QPoint(3, 3));
    EXPECT_EQ(Titles().size(), 5) << "closing the menu runs no item";
}

TEST_F(ListActionsOnRows, AnItemChosenFromThePopUpRunsAfterTheMenuHasClosed) {
    Fill(5);
    Click(1);
    Click(3, Qt::ControlModifier);
    // Choosing "删除所选" from the menu deletes rows 1 and 3 and renumbers the rest.
    RightClick(InsideScreenOnRow(3), Form().DeleteSelectedItem);
    EXPECT_EQ(Titles(), (QStringList{Title(0), Title(2), Title(4)}));
    EXPECT_TRUE(NumberedFromOne());

    Click(0);
    ASSERT_TRUE(RightClick(InsideScreenOnRow(0), Form().OpenSelectedItem).Shown);
    EXPECT_EQ(desktop_->Opened, QStringList{Link(0)});
    // PopUpShownWhileOpening must be false: the menu is gone before the link is opened.
    EXPECT_FALSE(desktop_->PopUpShownWhileOpening);
}

TEST_F(ListActionsOnRows, NoMenuWithoutASelection) {
    Fill(3);
    EXPECT_FALSE(RightClick(BelowTheLastRow()).Shown);
    List()->clearSelection();
    // A keyboard request, with no pointer position to select a row from, must show nothing when
    // nothing is selected.
    QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(10, 10),
                              List()->viewport()->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(List()->viewport(), &request);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(ListActionsOnRows, ARightClickOnEmptySpaceClearsTheSelectionAndShowsNoMenu) {
    Fill(3);
    Click(1);
    // Right-clicking below the last row drops the row 1 selection as well as showing no menu.
    EXPECT_FALSE(RightClick(BelowTheLastRow()).Shown);
    EXPECT_EQ(List()->FirstSelectedRow(), -1);
}

TEST_F(ListActionsOnRows, ARightClickKeepsASelectionItFallsOnAndOtherwiseSelectsItsRow) {
    Fill(6);
    Click(1);
    Click(3, Qt::ControlModifier);
    // Row 3 is in the selection, so both selected rows stay.
    EXPECT_TRUE(RightClick(InsideScreenOnRow(3)).Shown);
    EXPECT_EQ(List()->SelectedRowCount(), 2);
    EXPECT_EQ(List()->FirstSelectedRow(), 1);

    // Row 4 is not, so it becomes the only selected row.
    EXPECT_TRUE(RightClick(InsideScreenOnRow(4)).Shown);
    EXPECT_EQ(List()->SelectedRowCount(), 1);
    EXPECT_EQ(List()->FirstSelectedRow(), 4);
}

TEST_F(ListActions, NoMenuOnAnEmptyList) {
    EXPECT_EQ(List()->RowCount(), 0);
    QTimer guard;
    bool shown = false;
    // The guard closes any pop-up it sees and notes it, so a menu that did appear cannot block the
    // test.
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (QWidget* popUp = QApplication::activePopupWidget()) {
            shown = true;
            popUp->close();
        }
    });
    // An interval of 0 fires as soon as events are processed, including inside a menu's own event
    // loop.
    guard.start(0);
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(50, 50),
                              List()->viewport()->mapToGlobal(QPoint(50, 50)));
    QApplication::sendEvent(List()->viewport(), &request);
    // Processing events lets the guard run once even when no menu blocked the send.
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown);
}

TEST_F(ListActionsOnRows, CopyTitlesAndLinksGivesTabSeparatedLinesOfTheTrueSelectionInListOrder) {
    Fill(6);
    List()->SetCell(1, ResultColumn::Title, QStringLiteral("标题\t带制表符"));
    // CRLF, LF and CR each become one blank, as a tab does in the title and the link.
    List()->SetCell(3, ResultColumn::Title, QStringLiteral("两行\r\n标题\n再一行\r末尾"));
    List()->SetCell(3, ResultColumn::Link, QStringLiteral("http://e.test/a\tb"));
    List()->SetCell(4, ResultColumn::Title, QString());
    // Clicking rows 4, 1 and 3 still copies them in list order 1, 3, 4; row 4's empty title leaves
    // its line starting with the tab.
    Click(4);
    Click(1, Qt::ControlModifier);
    Click(3, Qt::ControlModifier);
    ASSERT_TRUE(RightClick(InsideScreenOnRow(3), Form().CopyTitlesAndLinksItem).Shown);
    EXPECT_EQ(desktop_->Clipboard,
              QStringList{QStringLiteral("标题 带制表符\t") + Link(1) +
                          QStringLiteral("\r\n两行 标题 再一行 末尾\thttp://e.test/a b\r\n\t") + Link(4)});
    EXPECT_EQ(Status(), QStringLiteral("已复制3条结果!"));

    Click(0);
    CopySelectedTitlesAndLinks(*List(), window_->Status(), *desktop_);
    EXPECT_EQ(desktop_->Clipboard.value(1), Title(0) + u'\t' + Link(0)) << "no line break after the last";
    EXPECT_EQ(Status(), QStringLiteral("已复制1条结果!"));
}

// What pastes into a spreadsheet is guarded as the CSV export is: a cell that a spreadsheet would run
// as a formula starts with an apostrophe, also one whose TAB or CR is about to become a blank.
TEST_F(ListActionsOnRows, CopyTitlesAndLinksGuardsCellsThatASpreadsheetWouldRun) {
    // Cells starting with =, +, @ or - gain an apostrophe; a leading tab or CRLF is first made one
    // blank and then guarded, while an = further in, a full-width ＝ and an empty cell pass
    // unchanged.
    struct Case {
        QString cell;
        QString copied;
    } cases[] = {
        {QStringLiteral("=cmd|' /C calc'!A0"), QStringLiteral("'=cmd|' /C calc'!A0")},
        {QStringLiteral("=HYPERLINK(\"http://e.test\",\"x\")"),
         QStringLiteral("'=HYPERLINK(\"http://e.test\",\"x\")")},
        {QStringLiteral("+2+3"), QStringLiteral("'+2+3")},
        {QStringLiteral("@SUM(1,2)"), QStringLiteral("'@SUM(1,2)")},
        {QStringLiteral("-4+5"), QStringLiteral("'-4+5")},
        {QStringLiteral("\t=1+1"), QStringLiteral("' =1+1")},
        {QStringLiteral("\r\n=1+1"), QStringLiteral("' =1+1")},
        {QStringLiteral("a=1+1"), QStringLiteral("a=1+1")},
        {QStringLiteral("＝1+1"), QStringLiteral("＝1+1")},
        {QString(), QString()},
    };
    // Title and link get the same text, so both columns show the same guard.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell.toStdString());
        desktop_->Clipboard.clear();
        Fill(1);
        List()->SetCell(0, ResultColumn::Title, c.cell);
        List()->SetCell(0, ResultColumn::Link, c.cell);
        Click(0);
        Form().CopyTitlesAndLinksItem->trigger();
        EXPECT_EQ(desktop_->Clipboard, QStringList{c.copied + u'\t' + c.copied});
        // Each case removes its row so the next fills a one-row list again.
        List()->DeleteAllRows();
    }
}

TEST_F(ListActionsOnRows, CopyTitlesAndLinksToARefusingClipboardLeavesTheStatusBarAlone) {
    Fill(2);
    Click(1);
    window_->Status().Show("欢迎~");
    desktop_->ClipboardTakesText = false;
    Form().CopyTitlesAndLinksItem->trigger();
    // The text is still written; only the status keeps its earlier words.
    EXPECT_EQ(desktop_->Clipboard, QStringList{Title(1) + u'\t' + Link(1)});
    EXPECT_EQ(Status(), QStringLiteral("欢迎~"));
}

TEST_F(ListActions, TheAdvertAndTheLineUnderTheListOpenTheProjectsHomePage) {
    EXPECT_EQ(Form().AdvertItem->text(), QString::fromUtf8(kAdvertCaption));
    Form().AdvertItem->trigger();
    // A left press and release on the line under the list opens the page a second time, while the
    // right press after it opens nothing, making two requests in all.
    QTest::mousePress(Form().透明标签2, Qt::LeftButton, {}, QPoint(20, 8));
    QTest::mouseRelease(Form().透明标签2, Qt::LeftButton, {}, QPoint(20, 8));
    QTest::mousePress(Form().透明标签2, Qt::RightButton, {}, QPoint(20, 8));
    EXPECT_EQ(desktop_->Opened, QStringList(2, QString::fromUtf8(kMakerSiteUrl)));
    // The home page must itself pass the web-address check.
    EXPECT_TRUE(WebAddress(QString::fromUtf8(kMakerSiteUrl)).has_value());
}

}  // namespace
}  // namespace ui
