// The peak memory of harvesting one very large result page: a page of 50 MB and one of 200 MB,
// served over https by a loopback server in a child process, so the server's copies of the page do
// not count. The page
// declares utf-8, as the service's pages do, holds ten results and is filled up with text: plain
// ASCII (the costliest for the pattern engine's UTF-16 subject) or text with Chinese in it.
//
// Counters: peak_MiB is the growth of the peak resident set during the harvest (VmHWM after it, less
// the resident set before it; the peak is reset before each harvest), per_page_size that growth
// divided by the page's size, process_peak_MiB the whole process's peak. Build it without sanitizers (their
// shadow memory and quarantine are counted too), e.g. in a RelWithDebInfo build folder.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/http_connect_to.h"
#include "platform/http_trusted_test_ca.h"
#include "search/harvest_page.h"
#include "search/service_session.h"
#include "tests/support/fake_search_service.h"
#include "tests/support/fake_window.h"
#include "tests/support/loopback_server.h"
#include "tests/support/test_certificates.h"

namespace {

using testsupport::FakeResult;
using testsupport::FakeSearchService;

constexpr std::size_t kMebibyte = 1024 * 1024;

// A field of /proc/self/status in kibibytes ("VmHWM", "VmRSS"); 0 when it cannot be read.
std::size_t StatusKibibytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(field + ":")) {
            return std::stoull(line.substr(field.size() + 1));
        }
    }
    return 0;
}

// Makes the peak resident set the current one, so the next peak is the harvest's own.
bool ResetPeak() {
    std::ofstream clearRefs("/proc/self/clear_refs");
    clearRefs << "5";
    clearRefs.flush();
    return static_cast<bool>(clearRefs);
}

// A result page of `bytes` bytes: ten results with direct links (nothing to resolve), with the
// filler spread evenly before, between and after them, so the whole page lies between its first and
// its last result.
std::string LargePage(std::size_t bytes, bool chinese) {
    constexpr int kResults = 10;
    constexpr std::string_view kResultEnd = "</a></h3></div>\n";
    std::vector<FakeResult> results;
    for (int i = 1; i <= kResults; ++i) {
        results.push_back({"结果 " + std::to_string(i), "https://target.example/" + std::to_string(i)});
    }
    const std::string frame = FakeSearchService::ResultPage(results);
    const std::string line = chinese ? "<p class=\"c-abstract\">百度为您找到相关结果约一亿个，这是摘要文字。"
                                       "The abstract goes on in English as well.</p>\n"
                                     : "<p class=\"c-abstract\">The abstract of a result, in plain words "
                                       "and nothing else, again and again.</p>\n";
    const std::size_t linesPerGap = (bytes - std::min(bytes, frame.size())) / line.size() / (kResults + 1);
    std::string gap;
    for (std::size_t i = 0; i < linesPerGap; ++i) {
        gap += line;
    }
    std::string page;
    page.reserve(bytes);
    std::size_t pos = 0;
    for (std::size_t end = frame.find(kResultEnd); end != std::string::npos;
         end = frame.find(kResultEnd, pos)) {
        page.append(frame, pos, end + kResultEnd.size() - pos).append(gap);
        pos = end + kResultEnd.size();
    }
    return page.append(frame, pos).insert(frame.find("<div class"), gap);
}

// The page served in a child process forked before any thread of this one exists; it serves until
// the owner goes.
class PageServerProcess {
public:
    PageServerProcess(std::size_t bytes, bool chinese) {
        int portPipe[2];
        int stopPipe[2];
        if (::pipe(portPipe) != 0 || ::pipe(stopPipe) != 0) {
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(portPipe[0]);
            ::close(stopPipe[1]);
            testsupport::Reply reply;
            reply.Headers = {{"Content-Type", "text/html; charset=utf-8"}};
            reply.Body = LargePage(bytes, chinese);
            testsupport::LoopbackServer server(
                [&reply](const testsupport::RecordedRequest&) { return reply; },
                testsupport::LoopbackServer::Tls::On);
            const int port = server.Port();
            (void)!::write(portPipe[1], &port, sizeof port);
            char byte;
            (void)!::read(stopPipe[0], &byte, 1);
            ::_exit(0);
        }
        ::close(portPipe[1]);
        ::close(stopPipe[0]);
        stop_ = stopPipe[1];
        if (::read(portPipe[0], &port_, sizeof port_) != sizeof port_) {
            port_ = 0;
        }
        ::close(portPipe[0]);
    }
    ~PageServerProcess() {
        if (stop_ >= 0) {
            ::close(stop_);
        }
        if (pid_ > 0) {
            ::waitpid(pid_, nullptr, 0);
        }
    }
    PageServerProcess(const PageServerProcess&) = delete;
    PageServerProcess& operator=(const PageServerProcess&) = delete;

    int Port() const { return port_; }

private:
    pid_t pid_ = -1;
    int stop_ = -1;
    int port_ = 0;
};

void BM_HarvestPeakMemory(benchmark::State& state, bool chinese) {
    const std::size_t pageBytes = static_cast<std::size_t>(state.range(0)) * kMebibyte;
    // Made before the fork, so that the server process signs with the authority trusted here.
    const platform::http::testing::ScopedTrustedTestCa trust(testsupport::TestCaPem());
    PageServerProcess server(pageBytes, chinese);
    if (server.Port() == 0) {
        state.SkipWithError("the page server did not start");
        return;
    }
    platform::http::testing::ScopedConnectTo routing(
        {"www.baidu.com:443:127.0.0.1:" + std::to_string(server.Port())});
    // A first harvest sets up what a process sets up once (the TLS library, above all): that is not
    // the page's cost.
    {
        testsupport::FakeWindow window;
        search::ServiceSession session;
        session.HomePageVisited();
        search::HarvestPage(window, session, 1, "kw", {}, "");
    }
    double growthKib = 0;
    double peakKib = 0;
    for (auto _ : state) {
        testsupport::FakeWindow window;
        search::ServiceSession session;
        session.HomePageVisited();
        if (!ResetPeak()) {
            state.SkipWithError("cannot reset the peak resident set");
            return;
        }
        const std::size_t before = StatusKibibytes("VmRSS");
        search::HarvestPage(window, session, 1, "kw", {}, "");
        const std::size_t peak = StatusKibibytes("VmHWM");
        if (window.RowCount() != 10) {
            state.SkipWithError(
                ("the harvest did not list the page's results: " + window.StatusText()).c_str());
            return;
        }
        growthKib = static_cast<double>(peak - before);
        peakKib = static_cast<double>(peak);
    }
    state.counters["page_MiB"] = static_cast<double>(pageBytes) / kMebibyte;
    state.counters["peak_MiB"] = growthKib / 1024;
    state.counters["process_peak_MiB"] = peakKib / 1024;
    state.counters["per_page_size"] = growthKib * 1024 / static_cast<double>(pageBytes);
}

BENCHMARK_CAPTURE(BM_HarvestPeakMemory, Ascii, false)
    ->Arg(50)
    ->Arg(200)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HarvestPeakMemory, Chinese, true)
    ->Arg(50)
    ->Arg(200)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
