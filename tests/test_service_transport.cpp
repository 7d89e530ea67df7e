// How the harvest's requests travel to the loopback search service: compressed answers, redirect
// links asked for over https only, the service's certificate verified, and one kept-alive connection
// for a run's requests.
#include <gtest/gtest.h>

#include "platform/http_connect_to.h"
#include "platform/http_trusted_test_ca.h"
#include "search/harvest_page.h"
#include "search/search_run.h"
#include "tests/support/compressed_body.h"
#include "tests/support/fake_search_service.h"
#include "tests/support/fake_window.h"
#include "tests/support/program_text.h"
#include "tests/support/test_certificates.h"

namespace search {
namespace {

using testsupport::Encoding;
using testsupport::FakeSearchService;
using testsupport::FakeWindow;
using testsupport::Gb;
using testsupport::Reply;

class ServiceTransportTest : public ::testing::Test {
protected:
    void SetUp() override { RunResultCount = 0; }

    PageOutcome Harvest(std::int64_t page) { return HarvestPage(window_, session_, page, "kw", {}, ""); }

    // Page 1 of the default results, as the service writes it, in a reply of the test's own.
    static Reply PageOne() {
        Reply reply;
        reply.Headers = {{"Content-Type", "text/html; charset=utf-8"}};
        std::vector<testsupport::FakeResult> results;
        for (int i = 1; i <= 10; ++i) {
            const std::string id = "1-" + std::to_string(i);
            results.push_back({"结果 " + id, FakeSearchService::RedirectLink(id)});
        }
        reply.Body = FakeSearchService::ResultPage(results);
        return reply;
    }

    void ExpectPageOneRows() {
        ASSERT_EQ(window_.RowCount(), 10);
        for (int i = 0; i < 10; ++i) {
            const std::string id = "1-" + std::to_string(i + 1);
            EXPECT_EQ(window_.Cell(i, ResultColumn::Title), Gb("结果 " + id));
            EXPECT_EQ(window_.Cell(i, ResultColumn::Link), FakeSearchService::Target(id));
        }
    }

    FakeSearchService service_;
    FakeWindow window_;
    ServiceSession session_;
};

TEST_F(ServiceTransportTest, AGzipOrDeflateAnswerGivesTheRowsOfThePlainOne) {
    for (Encoding encoding : {Encoding::Gzip, Encoding::Deflate}) {
        SCOPED_TRACE(testsupport::EncodingName(encoding));
        FakeSearchService service;
        FakeWindow window;
        ServiceSession session;
        Reply reply = PageOne();
        const std::size_t plainSize = reply.Body.size();
        reply.Body = testsupport::Compressed(reply.Body, encoding);
        ASSERT_LT(reply.Body.size(), plainSize / 2);
        reply.Headers.emplace_back("Content-Encoding", testsupport::EncodingName(encoding));
        service.SetPageReply(1, reply);
        EXPECT_EQ(HarvestPage(window, session, 1, "kw", {}, ""), PageOutcome::Harvested);
        ASSERT_EQ(window.RowCount(), 10);
        for (int i = 0; i < 10; ++i) {
            const std::string id = "1-" + std::to_string(i + 1);
            EXPECT_EQ(window.Cell(i, ResultColumn::Title), Gb("结果 " + id));
            EXPECT_EQ(window.Cell(i, ResultColumn::Link), FakeSearchService::Target(id));
        }
    }
}

TEST_F(ServiceTransportTest, ABrokenGzipBodyFailsThePageWithoutRows) {
    Reply reply = PageOne();
    std::string body = testsupport::Compressed(reply.Body, Encoding::Gzip);
    // The gzip header stays; the compressed data after it is not deflate data.
    body.replace(10, std::string::npos, std::string(200, '\x7f'));
    reply.Body = body;
    reply.Headers.emplace_back("Content-Encoding", "gzip");
    service_.SetPageReply(1, reply);
    window_.AppendRow("1");
    EXPECT_EQ(Harvest(1), PageOutcome::RequestFailed);
    EXPECT_EQ(window_.RowCount(), 1);
    EXPECT_EQ(window_.StatusText(), Gb("第1页获取失败（713 读取数据失败!），以上共计1个结果!"));
    EXPECT_EQ(service_.LinkRequestCount(), 0);
}

// Redirect links are written http:// on the pages and may answer with another one written so; the
// cookies they carry still never go in the clear.
TEST_F(ServiceTransportTest, RedirectLinksGoOverHttpsWithTheCookiesAndNothingGoesOverPlainHttp) {
    service_.SetLinkReply("1-1", testsupport::RedirectReply(FakeSearchService::RedirectLink("again")));
    Harvest(1);
    Harvest(2);
    EXPECT_EQ(window_.Cell(0, ResultColumn::Link), FakeSearchService::Target("again"));
    EXPECT_EQ(service_.ConnectionCount(), 0);
    int links = 0;
    for (const testsupport::ServiceRequest& request : service_.ServiceRequests()) {
        EXPECT_EQ(request.Scheme, "https") << request.Request.Target;
        if (request.Request.Target.starts_with("/link?url=")) {
            ++links;
            EXPECT_NE(request.Request.Header("Cookie").find("BAIDUID="), std::string::npos);
        }
    }
    EXPECT_EQ(links, 21);
}

// A page the service sends on to another site: the other site's request carries none of the
// service's cookies, while the service's own request just before it carried them.
TEST_F(ServiceTransportTest, APageRedirectedToAnotherHostCarriesNoneOfTheServicesCookies) {
    const std::string elsewhere = "https://localhost:" + std::to_string(service_.TlsPort()) + "/elsewhere";
    service_.SetPageRedirect(1, elsewhere);
    Harvest(1);
    const std::vector<testsupport::ServiceRequest> requests = service_.ServiceRequests();
    int found = 0;
    for (std::size_t i = 1; i < requests.size(); ++i) {
        const testsupport::RecordedRequest& request = requests[i].Request;
        if (request.Target != "/elsewhere") {
            continue;
        }
        ++found;
        EXPECT_EQ(request.Header("Host"), "localhost:" + std::to_string(service_.TlsPort()));
        EXPECT_EQ(request.Header("Cookie"), "");
        EXPECT_TRUE(requests[i - 1].Request.Target.starts_with("/s?"));
        EXPECT_NE(requests[i - 1].Request.Header("Cookie").find("BAIDUID="), std::string::npos);
    }
    EXPECT_EQ(found, 1);
}

// The robot check's host is another host of the service's site: a browser says so from that hop on,
// also back on www, and says none on the home visit, which was typed in.
TEST_F(ServiceTransportTest, APageSentThroughTheRobotChecksHostSaysSameSiteFromThatHopOn) {
    service_.SetPageRedirect(1, "https://wappass.baidu.com/hop?to=https%3A%2F%2Fwww.baidu.com%2Flanding");
    Harvest(1);
    using Sent = std::pair<std::string, std::string>;
    std::vector<Sent> sent;
    for (const testsupport::ServiceRequest& request : service_.ServiceRequests()) {
        const std::string& target = request.Request.Target;
        sent.emplace_back(request.Request.Header("Host") + target.substr(0, target.find('?')),
                          request.Request.Header("Sec-Fetch-Site"));
    }
    EXPECT_EQ(sent, (std::vector<Sent>{{"www.baidu.com/", "none"},
                                       {"www.baidu.com/s", "same-origin"},
                                       {"wappass.baidu.com/hop", "same-site"},
                                       {"www.baidu.com/landing", "same-site"}}));
}

TEST_F(ServiceTransportTest, AThreePageRunKeepsOneConnectionAndOneHandshake) {
    for (int page = 1; page <= 3; ++page) {
        EXPECT_EQ(Harvest(page), PageOutcome::Harvested);
    }
    // The home visit, three pages and thirty redirect links.
    EXPECT_EQ(service_.ServiceRequests().size(), 34u);
    EXPECT_EQ(service_.TlsConnectionCount(), 1);
    EXPECT_EQ(service_.HandshakeCount(), 1);
}

TEST_F(ServiceTransportTest, AConnectionTheServerClosedIsReplacedWithoutFailingARequest) {
    Reply closing = PageOne();
    closing.CloseAfter = true;
    service_.SetPageReply(1, closing);
    EXPECT_EQ(Harvest(1), PageOutcome::Harvested);
    ExpectPageOneRows();
    EXPECT_EQ(Harvest(2), PageOutcome::Harvested);
    EXPECT_EQ(window_.RowCount(), 20);
    EXPECT_EQ(service_.LinkRequestCount(), 20);
    EXPECT_EQ(service_.TlsConnectionCount(), 2);
}

TEST(ServiceCertificate, AServerOfAnUntrustedAuthorityFailsThePageAndHearsNothing) {
    testsupport::LoopbackServer server([](const testsupport::RecordedRequest&) { return Reply{}; },
                                       testsupport::LoopbackServer::Tls::UntrustedCa);
    const platform::http::testing::ScopedConnectTo route(
        {"www.baidu.com:443:127.0.0.1:" + std::to_string(server.Port())});
    const platform::http::testing::ScopedTrustedTestCa trust(testsupport::TestCaPem());
    RunResultCount = 0;
    FakeWindow window;
    ServiceSession session;
    EXPECT_EQ(HarvestPage(window, session, 1, "kw", {}, ""), PageOutcome::RequestFailed);
    EXPECT_EQ(window.StatusText(), Gb("第1页获取失败（711 发送请求失败!），以上共计0个结果!"));
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(server.HandshakeCount(), 0);
}

}  // namespace
}  // namespace search
