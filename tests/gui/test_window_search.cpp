// End to end: the real window, a keyword typed, the search button clicked, rows from the loopback
// search service in the list and the totals in the status bar; a window closed during an automatic
// run, which ends the run at once; and a result page that trickles in, during which the window keeps
// handling its timers and painting, and a close or a press of "Stop" ends the request at once; the
// button takes no click during a manual page but a "Stop".
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <chrono>

#include "platform/codepage.h"
#include "platform/http_request_limit.h"
#include "tests/gui/window_fixture.h"
#include "tests/support/fake_search_service.h"

namespace ui {
namespace {

using platform::codepage::Utf8ToText;

class WindowSearch : public testsupport::ShownWindow {
protected:
    void ChooseManualPageOne() {
        QTest::mouseClick(Find<QRadioButton>("单选框EX4"), Qt::LeftButton);
        window_->SetText(Control::编辑框2, "1");
        QTest::mouseClick(Find<QRadioButton>("单选框EX3"), Qt::LeftButton);  // the whole web
    }

    void TypeKeyword(const char* keyword) {
        auto* box = Find<QPlainTextEdit>("编辑框1");
        Focus(box);
        QTest::keyClicks(box, keyword);
    }

    // Page 1 holds a title of 50,000 bytes and comes a byte every 10 ms: it would take minutes.
    void SlowFirstPage() {
        service_.SetResults([](int) {
            return std::vector<testsupport::FakeResult>{{std::string(kLongTitle, 'x'), "https://x.example/"}};
        });
        service_.TricklePage(1, {1, std::chrono::milliseconds(10)});
    }

    static constexpr std::size_t kLongTitle = 50000;
    testsupport::FakeSearchService service_;
};

// Counts the timer's ticks and the window's paint events while it lives, and closes the window at
// a given tick: the close can only come while the window still handles its events, however slow
// the machine.
class Liveliness : public QObject {
public:
    Liveliness(MainWindow& window, int closeAtTick) : window_(window), closeAtTick_(closeAtTick) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            ++ticks_;
            window_.SetStatusText("tick " + std::to_string(ticks_));
            if (ticks_ == closeAtTick_) {
                window_.close();
            }
        });
        timer_.start(10);
        qApp->installEventFilter(this);
    }
    ~Liveliness() override { qApp->removeEventFilter(this); }
    int Paints() const { return paints_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && widget != nullptr && widget->window() == &window_) {
            ++paints_;
        }
        return false;
    }

private:
    MainWindow& window_;
    QTimer timer_;
    int closeAtTick_;
    int ticks_ = 0;
    int paints_ = 0;
};

TEST_F(WindowSearch, AClickOnTheButtonFillsTheListAndTellsTheTotals) {
    ChooseManualPageOne();
    TypeKeyword("qt");
    QTest::mouseClick(Find<QPushButton>("按钮EX1"), Qt::LeftButton);

    ASSERT_EQ(service_.Searches().size(), 1u);
    EXPECT_EQ(service_.Searches()[0].Wd, "qt");
    ASSERT_EQ(window_->RowCount(), 10);
    for (int row = 0; row < 10; ++row) {
        SCOPED_TRACE(row);
        const std::string id = "1-" + std::to_string(row + 1);
        EXPECT_EQ(window_->Cell(row, ResultColumn::Number), std::to_string(row + 1));
        EXPECT_EQ(window_->Cell(row, ResultColumn::Title), Utf8ToText("结果 " + id));
        EXPECT_EQ(window_->Cell(row, ResultColumn::Link), testsupport::FakeSearchService::Target(id));
    }
    EXPECT_EQ(window_->StatusText(), Utf8ToText("本次获取到10个结果，以上共计10个结果!"));
    EXPECT_EQ(window_->Caption(), "SO");
}

TEST_F(WindowSearch, ClosingTheWindowDuringAnAutomaticRunEndsTheRun) {
    window_->SetText(Control::编辑框5, "1");
    window_->SetText(Control::编辑框6, "50");
    TypeKeyword("qt");
    // The close arrives at the search's first event-processing point.
    QTimer::singleShot(0, window_.get(), [this] { window_->close(); });
    QTest::mouseClick(Find<QPushButton>("按钮EX1"), Qt::LeftButton);

    EXPECT_TRUE(window_->WindowClosed());
    EXPECT_LE(service_.PagesAsked().size(), 1u) << "no page is fetched after the window closed";
    EXPECT_LT(window_->RowCount(), 10);
}

TEST_F(WindowSearch, TheWindowLivesOnDuringASlowPageAndClosingItEndsTheRequest) {
    ChooseManualPageOne();
    TypeKeyword("qt");
    SlowFirstPage();
    // A window that froze for the request would see its tenth tick only after the request ended,
    // here after the shortened whole-request limit, and the page would have failed unclosed.
    const platform::http::testing::ScopedWholeRequestLimit limit(std::chrono::seconds(20));
    Liveliness liveliness(*window_, 10);
    QTest::mouseClick(Find<QPushButton>("按钮EX1"), Qt::LeftButton);

    EXPECT_TRUE(window_->WindowClosed());
    EXPECT_EQ(service_.PagesAsked(), std::vector<int>{1});
    EXPECT_LT(service_.BytesSent(), kLongTitle);
    EXPECT_GT(liveliness.Paints(), 0);
    EXPECT_EQ(window_->RowCount(), 0);
}

TEST_F(WindowSearch, PressingStopDuringASlowPageEndsTheRunAtOnce) {
    window_->SetText(Control::编辑框5, "1");
    window_->SetText(Control::编辑框6, "5");
    TypeKeyword("qt");
    SlowFirstPage();
    const platform::http::testing::ScopedWholeRequestLimit limit(std::chrono::seconds(20));
    auto* button = Find<QPushButton>("按钮EX1");
    // "Stop" is pressed once the page is being sent, whenever that is on this machine.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [this, &watch, button] {
        if (!service_.PagesAsked().empty()) {
            watch.stop();
            QTest::mouseClick(button, Qt::LeftButton);
        }
    });
    watch.start(10);
    QTest::mouseClick(button, Qt::LeftButton);

    EXPECT_FALSE(window_->WindowClosed());
    EXPECT_EQ(window_->Caption(), "SO");
    EXPECT_EQ(window_->StatusText(), Utf8ToText("第1页已停止获取，以上共计0个结果!"));
    EXPECT_EQ(service_.PagesAsked(), std::vector<int>{1});
    EXPECT_LT(service_.BytesSent(), kLongTitle);
}

// Clicks on the button while a manual page comes in slowly: the button is disabled, the clicks
// fetch nothing, and the page's rows are listed once; after the page the button takes clicks again.
TEST_F(WindowSearch, ClicksDuringAManualPageAreNotTaken) {
    ChooseManualPageOne();
    TypeKeyword("qt");
    service_.TricklePage(1, {64, std::chrono::milliseconds(10)});
    auto* button = Find<QPushButton>("按钮EX1");
    int clicks = 0;
    bool enabledDuringThePage = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!service_.PagesAsked().empty() && clicks < 3) {
            ++clicks;
            enabledDuringThePage = enabledDuringThePage || button->isEnabled();
            QTest::mouseClick(button, Qt::LeftButton);
        }
    });
    watch.start(10);
    QTest::mouseClick(button, Qt::LeftButton);
    watch.stop();

    EXPECT_EQ(clicks, 3);
    EXPECT_FALSE(enabledDuringThePage);
    EXPECT_EQ(service_.PagesAsked(), std::vector<int>{1});
    EXPECT_EQ(window_->RowCount(), 10);
    EXPECT_EQ(window_->StatusText(), Utf8ToText("本次获取到10个结果，以上共计10个结果!"));
    EXPECT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(service_.PagesAsked(), (std::vector<int>{1, 1}));
}

// A manual page made during an automatic run leaves the run its "Stop".
TEST_F(WindowSearch, AManualPageDuringARunLeavesTheButtonToStopIt) {
    window_->SetText(Control::编辑框5, "1");
    window_->SetText(Control::编辑框6, "50");
    TypeKeyword("qt");
    service_.TricklePage(7, {64, std::chrono::milliseconds(10)});
    auto* button = Find<QPushButton>("按钮EX1");
    enum class Step { RunGoes, ManualWaits, Done } step = Step::RunGoes;
    bool enabledDuringTheManualPage = false;
    // Two timers: the manual page runs nested inside the first one's handler, which Qt does not
    // enter again meanwhile.
    QTimer watchRun;
    QTimer watchManualPage;
    QObject::connect(&watchRun, &QTimer::timeout, [&] {
        if (step == Step::RunGoes && !service_.PagesAsked().empty()) {
            step = Step::ManualWaits;
            QTest::mouseClick(Find<QRadioButton>("单选框EX4"), Qt::LeftButton);
            window_->SetText(Control::编辑框2, "7");
            QTest::mouseClick(button, Qt::LeftButton);  // the manual page, nested
        }
    });
    QObject::connect(&watchManualPage, &QTimer::timeout, [&] {
        if (step == Step::ManualWaits && service_.PagesAsked().back() == 7) {
            step = Step::Done;
            enabledDuringTheManualPage = button->isEnabled();
            QTest::mouseClick(Find<QRadioButton>("单选框EX5"), Qt::LeftButton);
            QTest::mouseClick(button, Qt::LeftButton);  // Stop
        }
    });
    watchRun.start(10);
    watchManualPage.start(10);
    QTest::mouseClick(button, Qt::LeftButton);
    watchRun.stop();
    watchManualPage.stop();

    EXPECT_EQ(step, Step::Done);
    EXPECT_TRUE(enabledDuringTheManualPage);
    EXPECT_EQ(window_->Caption(), "SO");
    EXPECT_TRUE(button->isEnabled());
    EXPECT_LT(service_.PagesAsked().size(), 50u);
}

}  // namespace
}  // namespace ui
