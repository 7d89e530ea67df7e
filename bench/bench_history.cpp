// The history's cost. Recording: 100,000 sightings, 1,000 keywords of one 100-row page each, into a
// new file, page by page as a run records them; the rate and the file's size. Then, over that
// history: one more page of 100 rows (90 known, 10 new) recorded by a run that goes on, the page's
// own share; the history's whole part of a one-page run (open, begin, page, end), phase by phase;
// and a --new-only run of one keyword, one page of 100 rows from the loopback search service,
// against the same run without --history. The goal: the history adds no more than 5 % to a page's
// processing time. The loopback service answers in a few milliseconds where the real one takes
// hundreds, with ten redirect links a page to resolve besides, so the last pair overstates the share.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "search/result_history.h"
#include "tests/support/fake_search_service.h"
#include "tests/support/fake_stop_request.h"

namespace {

namespace fs = std::filesystem;
using testsupport::FakeResult;
using testsupport::FakeSearchService;

constexpr int kKeywords = 1000;
constexpr int kRowsPerPage = 100;

std::string KeywordName(int n) {
    return "关键词 " + std::to_string(n);
}

std::string LinkOf(int keyword, int row) {
    return "https://www.example" + std::to_string(row) + ".com/news/" + std::to_string(keyword) + "/" +
           std::to_string(row) + ".html";
}

std::vector<search::HistoryRow> PageRows(int keyword) {
    std::vector<search::HistoryRow> rows;
    for (int row = 1; row <= kRowsPerPage; ++row) {
        rows.push_back(
            {"搜索结果的标题，长度和真实的标题差不多 " + std::to_string(row), LinkOf(keyword, row)});
    }
    return rows;
}

fs::path Folder() {
    static const fs::path folder = [] {
        fs::path path = fs::temp_directory_path() / ("bench-history-" + std::to_string(::getpid()));
        fs::create_directories(path);
        return path;
    }();
    return folder;
}

// Records every keyword's page into `file`, as one run would; false when the history failed.
bool RecordAll(const fs::path& file) {
    search::ResultHistory::Opened opened = search::ResultHistory::Open(file);
    if (!opened.History || !opened.History->BeginRun("[\"--keywords-file\",\"bench.txt\"]").empty()) {
        return false;
    }
    std::vector<search::HistorySighting> sightings;
    for (int keyword = 1; keyword <= kKeywords; ++keyword) {
        if (!opened.History->RecordPage(KeywordName(keyword), 1, PageRows(keyword), sightings).empty()) {
            return false;
        }
    }
    return opened.History->EndRun("done").empty();
}

std::uintmax_t SizeWithWal(const fs::path& file) {
    std::error_code error;
    const fs::path wal = file.string() + "-wal";
    return fs::file_size(file) + (fs::exists(wal) ? fs::file_size(wal, error) : 0);
}

void BM_Record100000Sightings(benchmark::State& state) {
    std::uintmax_t bytes = 0;
    for (auto _ : state) {
        const fs::path file = Folder() / "record.db";
        fs::remove(file);
        if (!RecordAll(file)) {
            state.SkipWithError("the history failed");
            return;
        }
        state.PauseTiming();
        bytes = SizeWithWal(file);
        state.ResumeTiming();
    }
    state.counters["sightings"] = kKeywords * kRowsPerPage;
    state.counters["file_MiB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    state.counters["pages_per_s"] =
        benchmark::Counter(kKeywords, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Record100000Sightings)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The history of 100,000 sightings the runs below read, made once.
const fs::path& FullHistory() {
    static const fs::path file = [] {
        fs::path path = Folder() / "full.db";
        fs::remove(path);
        RecordAll(path);
        return path;
    }();
    return file;
}

// Keyword 500's page as the service serves it: 90 rows the history holds, and 10 it has never seen,
// new at every request.
std::vector<FakeResult> ServedPage(int /*page*/) {
    static std::atomic<int> round = 0;
    const int fresh = kKeywords + ++round;
    std::vector<FakeResult> results;
    for (int row = 1; row <= kRowsPerPage; ++row) {
        results.push_back({"结果 " + std::to_string(row), row <= 90 ? LinkOf(500, row) : LinkOf(fresh, row)});
    }
    return results;
}

// The runs go on, one after another, over one history as cron would have them: its log of recent
// writes is folded into the file by whichever run finds it grown.
void RunOnePage(benchmark::State& state, bool withHistory) {
    const fs::path history = Folder() / "run.db";
    if (withHistory) {
        fs::remove(history.string() + "-wal");
        fs::remove(history.string() + "-shm");
        fs::copy_file(FullHistory(), history, fs::copy_options::overwrite_existing);
        // On the disk, as a history written the day before is.
        const int fd = ::open(history.c_str(), O_RDONLY);
        ::fsync(fd);
        ::close(fd);
    }
    FakeSearchService service;
    service.SetResults(ServedPage);
    std::vector<std::string> arguments = {"--keyword", KeywordName(500), "--json", "--blacklist", ""};
    if (withHistory) {
        arguments.insert(arguments.end(), {"--history", history.string(), "--new-only"});
    }
    std::size_t rowsWritten = 0;
    for (auto _ : state) {
        std::ostringstream out;
        std::ostringstream err;
        testsupport::FakeStopRequest stop;
        const app::CommandLineContext context{out, err, Folder(), stop};
        if (app::RunCommandLine(arguments, context) != 0) {
            state.SkipWithError(err.str().c_str());
            return;
        }
        const std::string written = out.str();
        rowsWritten = static_cast<std::size_t>(std::count(written.begin(), written.end(), '\n'));
    }
    state.counters["rows_written"] = static_cast<double>(rowsWritten);
}

// The history's own share of such a run, without the service: open the file, begin the run, record
// the page of 100 rows (90 known, 10 new), end the run. Each phase is timed too.
void BM_HistoryOfOnePageOver100000Sightings(benchmark::State& state) {
    const fs::path history = Folder() / "phases.db";
    fs::remove(history.string() + "-wal");
    fs::remove(history.string() + "-shm");
    fs::copy_file(FullHistory(), history, fs::copy_options::overwrite_existing);
    using Clock = std::chrono::steady_clock;
    std::array<Clock::duration, 4> phases{};
    std::vector<search::HistorySighting> sightings;
    int round = 0;
    for (auto _ : state) {
        std::vector<search::HistoryRow> rows = PageRows(500);
        for (int row = 90; row < kRowsPerPage; ++row) {
            rows[static_cast<std::size_t>(row)].Link = LinkOf(2 * kKeywords + ++round, row);
        }
        const auto start = Clock::now();
        search::ResultHistory::Opened opened = search::ResultHistory::Open(history);
        const auto open = Clock::now();
        opened.History->BeginRun("[]");
        const auto begun = Clock::now();
        opened.History->RecordPage(KeywordName(500), 1, rows, sightings);
        const auto recorded = Clock::now();
        opened.History->EndRun("done");
        opened.History.reset();
        const auto ended = Clock::now();
        phases[0] += open - start;
        phases[1] += begun - open;
        phases[2] += recorded - begun;
        phases[3] += ended - recorded;
    }
    const char* names[] = {"open_ms", "begin_ms", "page_ms", "end_ms"};
    for (std::size_t i = 0; i < phases.size(); ++i) {
        state.counters[names[i]] = std::chrono::duration<double, std::milli>(phases[i]).count() /
                                   static_cast<double>(state.iterations());
    }
}
BENCHMARK(BM_HistoryOfOnePageOver100000Sightings)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// A page of a run that goes on: the file open, each iteration records one more page of 100 rows (90
// known, 10 new) in its transaction, as each page of an automatic run or keyword list does.
void BM_RecordOnePageOver100000Sightings(benchmark::State& state) {
    const fs::path history = Folder() / "pages.db";
    fs::remove(history.string() + "-wal");
    fs::remove(history.string() + "-shm");
    fs::copy_file(FullHistory(), history, fs::copy_options::overwrite_existing);
    search::ResultHistory::Opened opened = search::ResultHistory::Open(history);
    opened.History->BeginRun("[]");
    std::vector<search::HistorySighting> sightings;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<search::HistoryRow> rows = PageRows(500);
        for (int row = 90; row < kRowsPerPage; ++row) {
            rows[static_cast<std::size_t>(row)].Link = LinkOf(3 * kKeywords + ++round, row);
        }
        state.ResumeTiming();
        if (!opened.History->RecordPage(KeywordName(500), 1, rows, sightings).empty()) {
            state.SkipWithError("the history failed");
            return;
        }
    }
}
BENCHMARK(BM_RecordOnePageOver100000Sightings)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_OnePageWithoutHistory(benchmark::State& state) {
    RunOnePage(state, false);
}
void BM_OnePageNewOnlyOver100000Sightings(benchmark::State& state) {
    RunOnePage(state, true);
}
BENCHMARK(BM_OnePageWithoutHistory)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_OnePageNewOnlyOver100000Sightings)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
