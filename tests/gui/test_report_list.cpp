// The report list: rows appended in order with their cells, indexes that name no row, deletion, and
// the selection the list actions read.
#include <QItemSelectionModel>

#include "tests/gui/window_fixture.h"
#include "ui/report_list.h"

namespace ui {
namespace {

using ReportListRows = testsupport::ShownWindow;

void FillRows(MainWindow& window, int count) {
    for (int i = 0; i < count; ++i) {
        const int row = window.AppendRow(std::to_string(i + 1));
        window.SetCell(row, ResultColumn::Title, "title " + std::to_string(i));
        window.SetCell(row, ResultColumn::Link, "http://x/" + std::to_string(i));
    }
    window.Form().超级列表框1->ShowNewRows();
}

TEST_F(ReportListRows, AppendedRowsKeepTheirOrderAndCells) {
    // AppendRow returns the index of the new row, counting from 0.
    EXPECT_EQ(window_->AppendRow("1"), 0);
    EXPECT_EQ(window_->AppendRow("2"), 1);
    window_->SetCell(1, ResultColumn::Title, "\xb1\xea\xcc\xe2");  // "标题" in program text
    window_->SetCell(1, ResultColumn::Link, "http://a/b");
    EXPECT_EQ(window_->RowCount(), 2);
    EXPECT_EQ(window_->Cell(0, ResultColumn::Number), "1");
    EXPECT_EQ(window_->Cell(1, ResultColumn::Number), "2");
    EXPECT_EQ(window_->Cell(1, ResultColumn::Title), "\xb1\xea\xcc\xe2");
    // The window's Cell gives back the program-text bytes as set, while the list's own Cell gives
    // the decoded QString.
    EXPECT_EQ(List()->Cell(1, ResultColumn::Title), QStringLiteral("标题"));
    EXPECT_EQ(window_->Cell(1, ResultColumn::Link), "http://a/b");
    // A cell that was never set reads as an empty string.
    EXPECT_EQ(window_->Cell(0, ResultColumn::Link), "");
}

TEST_F(ReportListRows, ABurstOfRowsReachesTheViewAtTheNextRepaint) {
    for (int i = 0; i < 50; ++i) {
        window_->AppendRow(std::to_string(i + 1));
    }
    // The window's count and cells are up to date as soon as AppendRow returns, even before the
    // view has the rows.
    EXPECT_EQ(window_->RowCount(), 50) << "the window counts every row at once";
    EXPECT_EQ(window_->Cell(49, ResultColumn::Number), "50");
    ReportList* list = List();
    // qWaitFor runs the event loop and polls for up to 10 s until the view's model holds all 50
    // rows.
    EXPECT_TRUE(QTest::qWaitFor([list] { return list->model()->rowCount() == 50; }, 10000));
    // The view must not be left with updates disabled once the burst has been shown.
    EXPECT_TRUE(list->updatesEnabled());
}

TEST_F(ReportListRows, IndexesThatNameNoRowChangeNothingAndReadEmpty) {
    FillRows(*window_, 2);
    // With two rows only rows 0 and 1 and columns 0 to 2 exist; the pairs try a negative row, the
    // row equal to the count, a negative column, column 3 and a distant row. The casts make
    // out-of-range ResultColumn values on purpose.
    const std::pair<int, int> outside[] = {{-1, 0}, {2, 0}, {0, -1}, {0, 3}, {1000, 1}};
    for (const auto& [row, column] : outside) {
        window_->SetCell(row, static_cast<ResultColumn>(column), "x");
        EXPECT_EQ(window_->Cell(row, static_cast<ResultColumn>(column)), "");
    }
    for (int row : {-1, 2, 1000}) {
        List()->DeleteRow(row);
    }
    EXPECT_EQ(window_->RowCount(), 2);
    EXPECT_EQ(window_->Cell(1, ResultColumn::Title), "title 1");
}

TEST_F(ReportListRows, DeletingARowMovesTheLaterOnesUp) {
    FillRows(*window_, 3);
    // Removing row 1 of three moves "title 2" from index 2 to index 1.
    List()->DeleteRow(1);
    EXPECT_EQ(window_->RowCount(), 2);
    EXPECT_EQ(window_->Cell(1, ResultColumn::Title), "title 2");
    window_->DeleteAllRows();
    EXPECT_EQ(window_->RowCount(), 0);
    // After everything is deleted, AppendRow indexes start again at 0.
    EXPECT_EQ(window_->AppendRow("1"), 0);
}

TEST_F(ReportListRows, FirstSelectedRowIsTheLowestSelectedOrMinusOne) {
    FillRows(*window_, 6);
    ReportList* list = List();
    EXPECT_EQ(list->FirstSelectedRow(), -1);
    EXPECT_EQ(list->SelectedRowCount(), 0);
    // Rows are selected in the order 5 then 2, so FirstSelectedRow must give the lowest selected
    // row, not the one selected first; it is -1 when nothing is selected.
    for (int row : {5, 2}) {
        list->selectionModel()->select(list->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    EXPECT_EQ(list->FirstSelectedRow(), 2);
    EXPECT_EQ(list->SelectedRowCount(), 2);
}

TEST_F(ReportListRows, ClicksSelectWholeRowsWithShiftForARangeAndCtrlForSingleRows) {
    FillRows(*window_, 6);
    ReportList* list = List();
    const auto click = [list](int row, Qt::KeyboardModifiers modifiers) {
        // The click lands at the centre of the row's column 1 cell, in viewport coordinates.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                          list->visualRect(list->model()->index(row, 1)).center());
    };
    click(1, Qt::NoModifier);
    click(3, Qt::ShiftModifier);
    EXPECT_EQ(list->SelectedRowCount(), 3);
    EXPECT_EQ(list->FirstSelectedRow(), 1);
    // A plain click on row 1 and a Shift click on row 3 select rows 1 to 3; three rows of three
    // columns give 9 selected indexes.
    EXPECT_EQ(list->selectionModel()->selectedIndexes().size(), 9) << "whole rows are selected";

    click(5, Qt::ControlModifier);
    EXPECT_EQ(list->SelectedRowCount(), 4);
    // Ctrl toggles a single row: row 5 is added for 4 rows, then row 1 is removed, so the lowest
    // selected row becomes 2.
    click(1, Qt::ControlModifier);
    EXPECT_EQ(list->FirstSelectedRow(), 2);
}

TEST_F(ReportListRows, SelectionStaysForTheActionsWhenAnotherControlHasTheFocus) {
    FillRows(*window_, 3);
    ReportList* list = List();
    Focus(list);
    list->selectRow(1);
    Focus(Find("编辑框1"));
    EXPECT_EQ(list->FirstSelectedRow(), 1);
}

TEST_F(ReportListRows, CellsCannotBeEditedInPlace) {
    FillRows(*window_, 1);
    ReportList* list = List();
    const QModelIndex cell = list->model()->index(0, 1);
    EXPECT_FALSE(list->model()->flags(cell).testFlag(Qt::ItemIsEditable));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(cell).center());
    EXPECT_EQ(list->indexWidget(cell), nullptr);
    EXPECT_EQ(window_->Cell(0, ResultColumn::Title), "title 0");
}

TEST_F(ReportListRows, DoubleClickIsReportedAlsoBelowTheLastRow) {
    FillRows(*window_, 1);
    ReportList* list = List();
    int doubleClicks = 0;
    QObject::connect(list, &ReportList::listDoubleClicked, [&] { ++doubleClicks; });
    // The point is 5 pixels above the viewport's lower edge, below the only row, where no item
    // lies.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, QPoint(100, list->viewport()->height() - 5));
    EXPECT_EQ(doubleClicks, 1);
}

}  // namespace
}  // namespace ui
