// The history's cost. Recording: 100,000 sightings, 1,000 keywords of one 100-row page each, into a
// new file, page by page as a run records them; the time per page and the file's size. Then a
// --new-only run of one keyword, one page of 100 rows from the loopback search service, over that
// history, against the same run without --history: the goal is a ratio of at most 1.05, the history
// adding no more than 5 % to a page's processing time.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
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
    state.counters["ms_per_page"] =
        benchmark::Counter(static_cast<double>(kKeywords) / 1000.0,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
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

// Keyword 500's page as the service serves it: 90 rows the history holds, 10 it does not.
std::vector<FakeResult> ServedPage(int /*page*/) {
    std::vector<FakeResult> results;
    for (int row = 1; row <= kRowsPerPage; ++row) {
        results.push_back({"结果 " + std::to_string(row), row <= 90 ? LinkOf(500, row) : LinkOf(9999, row)});
    }
    return results;
}

void RunOnePage(benchmark::State& state, bool withHistory) {
    const fs::path history = Folder() / "run.db";
    FakeSearchService service;
    service.SetResults(ServedPage);
    std::vector<std::string> arguments = {"--keyword", KeywordName(500), "--json", "--blacklist", ""};
    if (withHistory) {
        arguments.insert(arguments.end(), {"--history", history.string(), "--new-only"});
    }
    std::size_t rowsWritten = 0;
    for (auto _ : state) {
        // Each run finds the history as it was before any of them, so each writes its 10 new rows.
        if (withHistory) {
            state.PauseTiming();
            fs::remove(history.string() + "-wal");
            fs::remove(history.string() + "-shm");
            fs::copy_file(FullHistory(), history, fs::copy_options::overwrite_existing);
            state.ResumeTiming();
        }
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
