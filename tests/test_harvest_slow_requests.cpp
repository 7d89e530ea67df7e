// One page harvested from a loopback search service that trickles its answers: the window handles
// its events while a request waits, a close or a stop of the page's run gives the request up at the
// next turn (the server is then left with most of its answer unsent), and the rows listed before stay.
// The run is stood in for by a flag; the presses themselves are test_search_run's.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/http_request_limit.h"
#include "search/harvest_page.h"
#include "search/search_run.h"
#include "tests/support/fake_search_service.h"
#include "tests/support/fake_window.h"
#include "tests/support/program_text.h"

namespace search {
namespace {

using namespace std::chrono_literals;
using testsupport::FakeSearchService;
using testsupport::FakeWindow;
using testsupport::Gb;

// A byte every 10 ms: a result page takes half a minute.
constexpr testsupport::TricklePace kCrawl{1, 10ms};
// 64 bytes every 20 ms: a result page takes about a second.
constexpr testsupport::TricklePace kSlow{64, 20ms};
// 8 bytes every 20 ms: a redirect link's answer takes about a quarter of a second.
constexpr testsupport::TricklePace kSlowLink{8, 20ms};

class HarvestSlowRequestsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RunResultCount = 0;
        window_.AppendRow("1");
        window_.SetCell(0, ResultColumn::Title, "listed before");
    }

    PageOutcome Harvest() {
        return HarvestPage(window_, session_, 1, "kw", {}, "", [this] { return running_; });
    }
    // The run is stopped at the first turn the window gets during a request.
    void StopAtFirstTurn() {
        window_.OnEachRequestSlice([this](int) { running_ = false; });
    }
    // The run is stopped, or the window closed, at the first turn once the service has been asked
    // for `links` redirect links (on a busy machine the quick requests before give turns too); the
    // number of that turn is kept in actedAt_.
    void StopDuringLinkRequest(int links) {
        window_.OnEachRequestSlice([this, links](int slice) {
            if (actedAt_ == 0 && service_.LinkRequestCount() == links) {
                actedAt_ = slice;
                running_ = false;
            }
        });
    }
    void CloseDuringLinkRequest(int links) {
        window_.OnEachRequestSlice([this, links](int slice) {
            if (actedAt_ == 0 && service_.LinkRequestCount() == links) {
                actedAt_ = slice;
                window_.Close();
            }
        });
    }
    static std::size_t EmptyPageBytes() { return FakeSearchService::ResultPage({}).size(); }
    // The redirect link of `id` answers with its target, trickled out at `pace`.
    void TrickleLink(const std::string& id, testsupport::TricklePace pace) {
        service_.SetLinkReply(id, Trickled(testsupport::RedirectReply(FakeSearchService::Target(id)), pace));
    }

    FakeSearchService service_;
    FakeWindow window_;
    search::ServiceSession session_;
    bool running_ = true;
    int actedAt_ = 0;
};

TEST_F(HarvestSlowRequestsTest, AStopDuringThePageRequestGivesItUpAndSaysSo) {
    session_.HomePageVisited();
    service_.TricklePage(1, kCrawl);
    StopAtFirstTurn();
    EXPECT_EQ(Harvest(), PageOutcome::Stopped);
    EXPECT_EQ(window_.RequestSliceCount(), 1);
    EXPECT_EQ(window_.StatusText(), Gb("第1页已停止获取，以上共计1个结果!"));
    ASSERT_EQ(window_.RowCount(), 1);
    EXPECT_EQ(window_.Cell(0, ResultColumn::Title), "listed before");
    EXPECT_EQ(RunResultCount, 0);
    EXPECT_EQ(service_.LinkRequestCount(), 0);
    EXPECT_LT(service_.BytesSent(), EmptyPageBytes());
}

TEST_F(HarvestSlowRequestsTest, AStopDuringTheHomeVisitEndsThePageBeforeItsRequest) {
    service_.TrickleHomePage(kCrawl);
    StopAtFirstTurn();
    EXPECT_EQ(Harvest(), PageOutcome::Stopped);
    EXPECT_EQ(window_.StatusText(), Gb("第1页已停止获取，以上共计1个结果!"));
    EXPECT_TRUE(service_.PagesAsked().empty());
    // The visit is made again before the next page.
    EXPECT_TRUE(session_.HomeVisitDue());
    EXPECT_LT(service_.BytesSent(), EmptyPageBytes());
}

TEST_F(HarvestSlowRequestsTest, AClosedWindowGivesUpTheHomeVisitOrThePageRequestSilently) {
    for (bool home : {true, false}) {
        SCOPED_TRACE(home ? "home visit" : "page");
        FakeSearchService service;
        FakeWindow window;
        search::ServiceSession session;
        if (home) {
            service.TrickleHomePage(kCrawl);
        } else {
            session.HomePageVisited();
            service.TricklePage(1, kCrawl);
        }
        // Closed once the service has the request: a busy machine may give a turn before it arrives.
        int closedAt = 0;
        window.OnEachRequestSlice([&](int slice) {
            if (closedAt == 0 && !service.ServiceRequests().empty()) {
                closedAt = slice;
                window.Close();
            }
        });
        EXPECT_EQ(HarvestPage(window, session, 1, "kw", {}, ""), PageOutcome::WindowClosed);
        EXPECT_EQ(window.RequestSliceCount(), closedAt);
        EXPECT_TRUE(window.StatusTexts().empty());
        EXPECT_EQ(service.PagesAsked().size(), home ? 0u : 1u);
        EXPECT_LT(service.BytesSent(), EmptyPageBytes());
    }
}

// The row whose link was asked for keeps its redirect link, and the rest of the page is listed
// without a further request.
TEST_F(HarvestSlowRequestsTest, AStopDuringALinkRequestListsTheRestOfThePageUnresolved) {
    TrickleLink("1-3", kCrawl);
    StopDuringLinkRequest(3);
    EXPECT_EQ(Harvest(), PageOutcome::Harvested);
    EXPECT_EQ(window_.RequestSliceCount(), actedAt_) << "no request after the stop";
    EXPECT_EQ(service_.LinkRequestCount(), 3);
    ASSERT_EQ(window_.RowCount(), 11);
    for (int i = 1; i <= 10; ++i) {
        SCOPED_TRACE(i);
        const std::string id = "1-" + std::to_string(i);
        EXPECT_EQ(window_.Cell(i, ResultColumn::Title), Gb("结果 " + id));
        EXPECT_EQ(window_.Cell(i, ResultColumn::Link),
                  i < 3 ? FakeSearchService::Target(id) : FakeSearchService::RedirectLink(id));
    }
    EXPECT_EQ(window_.StatusText(), Gb("本次获取到10个结果，以上共计11个结果!"));
}

TEST_F(HarvestSlowRequestsTest, AClosedWindowGivesUpALinkRequestAndTheRowKeepsItsLink) {
    TrickleLink("1-3", kCrawl);
    CloseDuringLinkRequest(3);
    EXPECT_EQ(Harvest(), PageOutcome::WindowClosed);
    EXPECT_EQ(window_.RequestSliceCount(), actedAt_);
    EXPECT_EQ(service_.LinkRequestCount(), 3);
    ASSERT_EQ(window_.RowCount(), 4);
    EXPECT_EQ(window_.Cell(2, ResultColumn::Link), FakeSearchService::Target("1-2"));
    EXPECT_EQ(window_.Cell(3, ResultColumn::Link), FakeSearchService::RedirectLink("1-3"));
}

// The window gets its turns while the answer comes, and the request goes on: for a page of no run,
// and for a page whose run was already stopping when the request began.
TEST_F(HarvestSlowRequestsTest, ARequestGoesOnWhileTheWindowHandlesItsEvents) {
    for (bool ofNoRun : {true, false}) {
        SCOPED_TRACE(ofNoRun ? "no run" : "run stopping");
        FakeSearchService service;
        FakeWindow window;
        search::ServiceSession session;
        session.HomePageVisited();
        service.TricklePage(1, kSlow);
        const bool running = false;
        const PageOutcome outcome =
            ofNoRun ? HarvestPage(window, session, 1, "kw", {}, "")
                    : HarvestPage(window, session, 1, "kw", {}, "", [&running] { return running; });
        EXPECT_EQ(outcome, PageOutcome::Harvested);
        EXPECT_GE(window.RequestSliceCount(), 1);
        ASSERT_EQ(window.RowCount(), 10);
        EXPECT_EQ(window.Cell(9, ResultColumn::Link), FakeSearchService::Target("1-10"));
    }
}

// Events come between a row's appending and its link (here during the second link's request): rows
// deleted before it move it up (the row listed before the page), and a cleared list takes it away;
// the link goes to the row where it now is, or nowhere.
TEST_F(HarvestSlowRequestsTest, ALinkGoesToItsRowWhereverTheRowHasMovedMeanwhile) {
    TrickleLink("1-2", kSlowLink);
    bool deleted = false;
    window_.OnEachRequestSlice([&](int) {
        if (!deleted && service_.LinkRequestCount() == 2) {
            deleted = true;
            window_.DeleteRow(0);
        }
    });
    EXPECT_EQ(Harvest(), PageOutcome::Harvested);
    ASSERT_EQ(window_.RowCount(), 10);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(window_.Cell(i, ResultColumn::Link),
                  FakeSearchService::Target("1-" + std::to_string(i + 1)));
    }

    FakeWindow cleared;
    TrickleLink("2-2", kSlowLink);
    const int linksBefore = service_.LinkRequestCount();
    bool clearedOnce = false;
    cleared.OnEachRequestSlice([&](int) {
        if (!clearedOnce && service_.LinkRequestCount() == linksBefore + 2) {
            clearedOnce = true;
            cleared.DeleteAllRows();
        }
    });
    EXPECT_EQ(HarvestPage(cleared, session_, 2, "kw", {}, ""), PageOutcome::Harvested);
    ASSERT_EQ(cleared.RowCount(), 8);
    EXPECT_EQ(cleared.Cell(0, ResultColumn::Number), "1");
    EXPECT_EQ(cleared.Cell(0, ResultColumn::Title), Gb("结果 2-3"));
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(cleared.Cell(i, ResultColumn::Link),
                  FakeSearchService::Target("2-" + std::to_string(i + 3)))
            << i;
    }
}

TEST_F(HarvestSlowRequestsTest, APageNotDoneWithinTheWholeRequestLimitFailsAsUnanswered) {
    const platform::http::testing::ScopedWholeRequestLimit limit(300ms);
    session_.HomePageVisited();
    service_.TricklePage(1, kCrawl);
    EXPECT_EQ(Harvest(), PageOutcome::RequestFailed);
    EXPECT_EQ(window_.StatusText(), Gb("第1页获取失败（712 服务器未响应!），以上共计1个结果!"));
    EXPECT_LT(service_.BytesSent(), EmptyPageBytes());
}

}  // namespace
}  // namespace search
