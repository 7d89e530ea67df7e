// The controls without a window: the design start state, rows with their pages, status texts as
// lines of UTF-8, and a stop request as the window's close.
#include "app/headless_controls.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sstream>

#include "search/control_table.h"
#include "tests/support/fake_stop_request.h"
#include "tests/support/fake_window.h"
#include "tests/support/program_text.h"

namespace app {
namespace {

using testsupport::Gb;

class HeadlessControlsTest : public ::testing::Test {
protected:
    std::ostringstream status_;
    testsupport::FakeStopRequest stop_;
    HeadlessControls controls_{status_, stop_};
};

// The test window starts as the real one (the window suites check that), so the same start here
// means the command line searches as a window just opened would.
TEST_F(HeadlessControlsTest, StartsAsTheWindow) {
    const testsupport::FakeWindow window;
    for (const search::ControlDesign& design : search::kControlTable) {
        SCOPED_TRACE(design.Name);
        EXPECT_EQ(controls_.IsSelected(design.Id), window.IsSelected(design.Id));
        EXPECT_EQ(controls_.Text(design.Id), window.Text(design.Id));
    }
    EXPECT_EQ(controls_.Caption(), "SO");
    EXPECT_EQ(controls_.RowCount(), 0);
    EXPECT_EQ(controls_.StatusText(), "");
    EXPECT_EQ(controls_.DateValue(Control::日期框_起始), controls_.DateValue(Control::日期框_截止));
    EXPECT_GE(controls_.DateValue(Control::日期框_起始).Year, 2024);
}

TEST_F(HeadlessControlsTest, ChoosingAnOptionClearsTheOthersOfItsGroupAlone) {
    controls_.Choose(Control::单选框EX7);
    EXPECT_TRUE(controls_.IsSelected(Control::单选框EX7));
    EXPECT_FALSE(controls_.IsSelected(Control::单选框EX1));
    EXPECT_TRUE(controls_.IsSelected(Control::单选框6));  // another group
    controls_.SetSelected(Control::单选框EX1, true);
    EXPECT_TRUE(controls_.IsSelected(Control::单选框EX7));  // setting a state changes that control alone
}

TEST_F(HeadlessControlsTest, RowsKeepThePageTheyCameFrom) {
    EXPECT_EQ(controls_.AppendRow("1"), 0);
    controls_.PageStarting(3);
    EXPECT_EQ(controls_.AppendRow("2"), 1);
    controls_.SetCell(1, ResultColumn::Title, Gb("标题"));
    controls_.SetCell(1, ResultColumn::Link, "http://a/");
    controls_.SetCell(2, ResultColumn::Title, "no such row");
    controls_.SetCell(-1, ResultColumn::Title, "no such row");
    controls_.SetCell(0, static_cast<ResultColumn>(3), "no such column");
    controls_.PageStarting(4);

    ASSERT_EQ(controls_.RowCount(), 2);
    EXPECT_EQ(controls_.Rows()[0].Page, 0);
    EXPECT_EQ(controls_.Rows()[1].Page, 3);
    EXPECT_EQ(controls_.Cell(1, ResultColumn::Number), "2");
    EXPECT_EQ(controls_.Cell(1, ResultColumn::Title), Gb("标题"));
    EXPECT_EQ(controls_.Cell(1, ResultColumn::Link), "http://a/");
    EXPECT_EQ(controls_.Cell(0, ResultColumn::Title), "");
    EXPECT_EQ(controls_.Cell(2, ResultColumn::Title), "");
    controls_.DeleteAllRows();
    EXPECT_EQ(controls_.RowCount(), 0);
}

// Each page's end hands on the rows it added, and a page that added none hands on none.
TEST_F(HeadlessControlsTest, TheEndOfAPageNamesItsFirstRow) {
    std::vector<std::pair<std::size_t, std::size_t>> ended;  // first row of the page, rows so far
    controls_.OnPageEnded([&ended](const std::vector<HeadlessControls::Row>& rows, std::size_t first) {
        ended.emplace_back(first, rows.size());
    });
    controls_.PageStarting(1);
    controls_.AppendRow("1");
    controls_.AppendRow("2");
    controls_.PageEnded(1);
    controls_.PageStarting(2);
    controls_.PageEnded(2);
    controls_.PageStarting(3);
    controls_.AppendRow("3");
    controls_.PageEnded(3);
    EXPECT_EQ(ended, (std::vector<std::pair<std::size_t, std::size_t>>{{0, 2}, {2, 2}, {2, 3}}));
    // Rows deleted during a page leave nothing to hand on.
    controls_.PageStarting(4);
    controls_.DeleteAllRows();
    controls_.PageEnded(4);
    EXPECT_EQ(ended.back(), (std::pair<std::size_t, std::size_t>{0, 0}));
}

TEST_F(HeadlessControlsTest, StatusTextsGoOutAsLinesOfUtf8) {
    controls_.SetStatusText(Gb("正在获取第1页…"));
    controls_.SetStatusText(Gb("本次获取到10个结果，以上共计10个结果!"));
    EXPECT_EQ(status_.str(), "正在获取第1页…\n本次获取到10个结果，以上共计10个结果!\n");
    EXPECT_EQ(controls_.StatusText(), Gb("本次获取到10个结果，以上共计10个结果!"));
}

TEST_F(HeadlessControlsTest, AStopRequestClosesTheWindowAndTheWaitsAreItsOwn) {
    controls_.WaitProcessingEvents(40);
    controls_.ProcessPendingEvents();
    EXPECT_FALSE(controls_.WindowClosed());
    stop_.Send(SIGINT);
    EXPECT_TRUE(controls_.WindowClosed());
    EXPECT_EQ(stop_.Waits(), std::vector<int>{40});
}

}  // namespace
}  // namespace app
