// The window's wait between the pages of an automatic run: events are handled while it lasts, and
// closing the window ends it; a run of two pages with a short pause from config.ini; and the pause's
// countdown in the status bar, which a "Stop" replaces with the page's text again and the stop.
#include <QFile>
#include <QPushButton>
#include <QTimer>

#include "tests/gui/window_fixture.h"
#include "tests/support/fake_search_service.h"

namespace ui {
namespace {

class WindowWait : public testsupport::ShownWindow {
protected:
    // An automatic run of pages 1 and 2 with `pause` (the setting's text) between them, ready to go.
    void PrepareTwoPagesWithPause(const char* pause) {
        QFile config(folder_.path() + "/config.ini");
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(QByteArray("[system]\r\npause=") + pause + "\r\n");
        config.close();
        window_->SetText(Control::编辑框1, "qt");
        window_->SetText(Control::编辑框5, "1");
        window_->SetText(Control::编辑框6, "2");
    }
};

TEST_F(WindowWait, HandlesEventsWhileItWaits) {
    bool handled = false;
    QTimer::singleShot(0, window_.get(), [&handled] { handled = true; });
    window_->WaitProcessingEvents(50);
    EXPECT_TRUE(handled);
    EXPECT_FALSE(window_->WindowClosed());
}

TEST_F(WindowWait, ClosingTheWindowEndsTheWait) {
    // Without the close the wait would last longer than the suite may run.
    QTimer::singleShot(0, window_.get(), [this] { window_->close(); });
    window_->WaitProcessingEvents(3600 * 1000);
    EXPECT_TRUE(window_->WindowClosed());
}

TEST_F(WindowWait, AnAutomaticRunPausesBetweenItsPagesAndFinishes) {
    PrepareTwoPagesWithPause("0.05");
    testsupport::FakeSearchService service;
    QTest::mouseClick(Find<QPushButton>("按钮EX1"), Qt::LeftButton);
    EXPECT_EQ(service.PagesAsked(), (std::vector<int>{1, 2}));
    EXPECT_EQ(window_->RowCount(), 20);
    EXPECT_EQ(window_->Caption(), "SO");
}

// A "Stop" pressed while the bar counts a long pause down: the run fetches no further page and the
// bar shows page 1's text again, with the stop after it.
TEST_F(WindowWait, AStopDuringTheCountdownShowsThePagesTextAgain) {
    PrepareTwoPagesWithPause("30");
    testsupport::FakeSearchService service;
    window_->SetSelected(Control::选择框1, false);
    QStringList countdown;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, window_.get(), [&] {
        if (countdown.isEmpty() && Status().startsWith(QStringLiteral("等待"))) {
            countdown.append(Status());
            QTest::mouseClick(Find<QPushButton>("按钮EX1"), Qt::LeftButton);
        }
    });
    watch.start(10);
    QTest::mouseClick(Find<QPushButton>("按钮EX1"), Qt::LeftButton);
    EXPECT_EQ(countdown, QStringList{QStringLiteral("等待30秒后获取第2页…")});
    EXPECT_EQ(service.PagesAsked(), std::vector<int>{1});
    EXPECT_EQ(Status(), QStringLiteral("本次获取到10个结果，以上共计10个结果!  已停止获取"));
    EXPECT_EQ(window_->Caption(), "SO");
}

}  // namespace
}  // namespace ui
