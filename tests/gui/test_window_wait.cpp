// The window's wait between the pages of an automatic run: events are handled while it lasts, and
// closing the window ends it.
#include <QTimer>

#include "tests/gui/window_fixture.h"

namespace {

using WindowWait = ShownWindow;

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

}  // namespace
