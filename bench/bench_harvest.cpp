// The harvest of 10 result pages of 10 results each from the loopback search service over TLS, for
// each page shape, with the service's answers plain or gzip encoded, against a bare libcurl loop
// that makes the same requests one after another on one easy handle, which keeps its connection as
// the harvest keeps its own: the home visit, then each page over https and, on older pages, its ten
// redirect links. Both verify the service's certificate (signed by the test authority). Both run in
// every iteration, so the ratio compares like with like on the same machine at the same moment; the
// goal is a ratio of at most 1.2. The harvest is measured page by page, without the pause an
// automatic run makes between pages (as with the pause set to 0). The counters also give, for one
// run of 10 pages, the requests the program makes, the connections and TLS handshakes the service
// accepted from it, and the bytes the service sent it a page.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "search/harvest_page.h"
#include "search/service_request.h"
#include "search/service_session.h"
#include "tests/support/fake_search_service.h"
#include "tests/support/fake_window.h"
#include "tests/support/test_certificates.h"

using search::HarvestPage;

namespace {

using testsupport::FakeResult;
using testsupport::FakeSearchService;

constexpr int kPages = 10;
constexpr int kResultsPerPage = 10;

using Clock = std::chrono::steady_clock;

// The bare side: one easy handle for a run, routed to the loopback service like the program's own
// requests, verifying the service's certificate against the test authority.
class BareClient {
public:
    BareClient(curl_slist* connectTo, const std::string& caPem, bool compressed) : curl_(curl_easy_init()) {
        curl_blob ca{const_cast<char*>(caPem.data()), caPem.size(), CURL_BLOB_COPY};
        curl_easy_setopt(curl_, CURLOPT_CONNECT_TO, connectTo);
        curl_easy_setopt(curl_, CURLOPT_PROXY, "");
        curl_easy_setopt(curl_, CURLOPT_CAINFO_BLOB, &ca);
        curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, AppendBody);
        curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &body_);
        if (compressed) {
            curl_easy_setopt(curl_, CURLOPT_ACCEPT_ENCODING, "");
        }
    }
    ~BareClient() { curl_easy_cleanup(curl_); }
    BareClient(const BareClient&) = delete;
    BareClient& operator=(const BareClient&) = delete;

    void Get(const std::string& url) {
        body_.clear();
        curl_easy_setopt(curl_, CURLOPT_URL, url.c_str());
        curl_easy_perform(curl_);
        benchmark::DoNotOptimize(body_);
    }

private:
    static std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* body) {
        static_cast<std::string*>(body)->append(data, size * count);
        return size * count;
    }
    CURL* curl_;
    std::string body_;
};

// The bare loop's share of one page: the page, and on older pages its ten redirect links, over
// https as the program asks for them.
void BarePage(BareClient& client, int page, bool withLinks) {
    client.Get("https://www.baidu.com/s?wd=kw&pn=" + std::to_string((page - 1) * 10));
    for (int i = 1; withLinks && i <= kResultsPerPage; ++i) {
        client.Get("https://www.baidu.com/link?url=" + std::to_string(page) + "-" + std::to_string(i));
    }
}

// Newer pages name the real addresses: nothing to resolve.
std::vector<FakeResult> RealLinkResults(int page) {
    std::vector<FakeResult> results;
    for (int i = 1; i <= kResultsPerPage; ++i) {
        const std::string id = std::to_string(page) + "-" + std::to_string(i);
        results.push_back({"结果 " + id + " 的标题", "https://target.example/" + id});
    }
    return results;
}

template <typename Work>
double SecondsOf(Work work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The two sides alternate page by page, so both meet the same load of a shared machine. Each
// iteration is a new session, so it starts with the home visit.
void BM_HarvestAgainstBareCurl(benchmark::State& state, FakeSearchService::PageShape shape, bool compressed) {
    const bool olderPages = shape != FakeSearchService::PageShape::EmbeddedData;
    FakeSearchService service;
    service.SetPageShape(shape);
    service.CompressPages(compressed);
    const std::string caPem = testsupport::TestCaPem();
    if (!olderPages) {
        service.SetResults(RealLinkResults);
    }
    curl_slist* connectTo = nullptr;
    for (const auto& [host, port] : {std::pair{"www.baidu.com:443", service.TlsPort()}}) {
        const std::string rule = std::string(host) + ":127.0.0.1:" + std::to_string(port);
        connectTo = curl_slist_append(connectTo, rule.c_str());
    }
    double harvestTotal = 0;
    double bareTotal = 0;
    std::vector<double> ratios;
    std::size_t requestsPerRun = 0;
    int connectionsPerRun = 0;
    int handshakesPerRun = 0;
    std::size_t bytesPerRun = 0;
    for (auto _ : state) {
        testsupport::FakeWindow window;
        search::ServiceSession session;
        BareClient client(connectTo, caPem, compressed);
        double harvest = 0;
        double bare = SecondsOf([&] { client.Get(std::string(search::kHomePageUrl)); });
        std::size_t requests = 0;
        int connections = 0;
        int handshakes = 0;
        std::size_t bytes = 0;
        for (int page = 1; page <= kPages; ++page) {
            const std::size_t before = service.RequestCount();
            const int connectionsBefore = service.TlsConnectionCount() + service.ConnectionCount();
            const int handshakesBefore = service.HandshakeCount();
            const std::size_t bytesBefore = service.BytesSent();
            harvest += SecondsOf([&] { HarvestPage(window, session, page, "kw", {}, ""); });
            requests += service.RequestCount() - before;
            connections += service.TlsConnectionCount() + service.ConnectionCount() - connectionsBefore;
            handshakes += service.HandshakeCount() - handshakesBefore;
            bytes += service.BytesSent() - bytesBefore;
            bare += SecondsOf([&] { BarePage(client, page, olderPages); });
        }
        if (window.RowCount() != kPages * kResultsPerPage) {
            state.SkipWithError("the harvest did not list every result");
            break;
        }
        requestsPerRun = requests;
        connectionsPerRun = connections;
        handshakesPerRun = handshakes;
        bytesPerRun = bytes;
        harvestTotal += harvest;
        bareTotal += bare;
        ratios.push_back(harvest / bare);
        state.SetIterationTime(harvest);
    }
    curl_slist_free_all(connectTo);
    if (ratios.empty()) {
        return;
    }
    const double iterations = static_cast<double>(ratios.size());
    state.counters["requests_per_run"] = static_cast<double>(requestsPerRun);
    state.counters["connections_per_run"] = connectionsPerRun;
    state.counters["handshakes_per_run"] = handshakesPerRun;
    // Every answer of a page: the page itself and, on older pages, its redirect links' answers.
    state.counters["bytes_per_page"] = static_cast<double>(bytesPerRun) / kPages;
    state.counters["harvest_ms_per_page"] = harvestTotal / iterations / kPages * 1e3;
    state.counters["bare_ms_per_page"] = bareTotal / iterations / kPages * 1e3;
    state.counters["ratio"] = harvestTotal / bareTotal;
    state.counters["median_ratio"] = Median(ratios);
}

BENCHMARK_CAPTURE(BM_HarvestAgainstBareCurl, OlderPages, FakeSearchService::PageShape::AsGiven, false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);
BENCHMARK_CAPTURE(BM_HarvestAgainstBareCurl, OlderPagesGzip, FakeSearchService::PageShape::AsGiven, true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);
BENCHMARK_CAPTURE(BM_HarvestAgainstBareCurl, NewerPages, FakeSearchService::PageShape::EmbeddedData, false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);
BENCHMARK_CAPTURE(BM_HarvestAgainstBareCurl, NewerPagesGzip, FakeSearchService::PageShape::EmbeddedData, true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
