// The harvest of 10 result pages of 10 results each from the loopback search service, for each page
// shape, against a bare libcurl loop that makes the same requests one after another with a new
// handle each: the home visit, then each page over https and, on older pages, its ten redirect
// links. Both run in every iteration, so the ratio compares like with like on the same machine at
// the same moment; the goal is a ratio of at most 1.2. The harvest is measured page by page, without
// the pause an automatic run makes between pages (as with the pause set to 0). The counters also
// give the requests the program makes for one run of 10 pages.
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

using search::HarvestPage;

namespace {

using testsupport::FakeResult;
using testsupport::FakeSearchService;

constexpr int kPages = 10;
constexpr int kResultsPerPage = 10;

using Clock = std::chrono::steady_clock;

std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

// One GET with a fresh handle, routed to the loopback service like the program's own requests; the
// service's certificate is taken as it is, as the program takes it.
void BareGet(const std::string& url, curl_slist* connectTo) {
    std::string body;
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_CONNECT_TO, connectTo);
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 0L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    benchmark::DoNotOptimize(body);
}

// The bare loop's share of one page: the page, and on older pages its ten redirect links.
void BarePage(int page, bool withLinks, curl_slist* connectTo) {
    BareGet("https://www.baidu.com/s?wd=kw&pn=" + std::to_string((page - 1) * 10), connectTo);
    for (int i = 1; withLinks && i <= kResultsPerPage; ++i) {
        BareGet(FakeSearchService::RedirectLink(std::to_string(page) + "-" + std::to_string(i)), connectTo);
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
void BM_HarvestAgainstBareCurl(benchmark::State& state, FakeSearchService::PageShape shape) {
    const bool olderPages = shape != FakeSearchService::PageShape::EmbeddedData;
    FakeSearchService service;
    service.SetPageShape(shape);
    if (!olderPages) {
        service.SetResults(RealLinkResults);
    }
    curl_slist* connectTo = nullptr;
    for (const auto& [host, port] :
         {std::pair{"www.baidu.com:80", service.Port()}, std::pair{"www.baidu.com:443", service.TlsPort()}}) {
        const std::string rule = std::string(host) + ":127.0.0.1:" + std::to_string(port);
        connectTo = curl_slist_append(connectTo, rule.c_str());
    }
    double harvestTotal = 0;
    double bareTotal = 0;
    std::vector<double> ratios;
    std::size_t requestsPerRun = 0;
    for (auto _ : state) {
        testsupport::FakeWindow window;
        search::ServiceSession session;
        double harvest = 0;
        double bare = SecondsOf([&] { BareGet(std::string(search::kHomePageUrl), connectTo); });
        std::size_t requests = 0;
        for (int page = 1; page <= kPages; ++page) {
            const std::size_t before = service.Requests().size();
            harvest += SecondsOf([&] { HarvestPage(window, session, page, "kw", {}, ""); });
            requests += service.Requests().size() - before;
            bare += SecondsOf([&] { BarePage(page, olderPages, connectTo); });
        }
        if (window.RowCount() != kPages * kResultsPerPage) {
            state.SkipWithError("the harvest did not list every result");
            break;
        }
        requestsPerRun = requests;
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
    state.counters["harvest_ms_per_page"] = harvestTotal / iterations / kPages * 1e3;
    state.counters["bare_ms_per_page"] = bareTotal / iterations / kPages * 1e3;
    state.counters["ratio"] = harvestTotal / bareTotal;
    state.counters["median_ratio"] = Median(ratios);
}

BENCHMARK_CAPTURE(BM_HarvestAgainstBareCurl, OlderPages, FakeSearchService::PageShape::AsGiven)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);
BENCHMARK_CAPTURE(BM_HarvestAgainstBareCurl, NewerPages, FakeSearchService::PageShape::EmbeddedData)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
