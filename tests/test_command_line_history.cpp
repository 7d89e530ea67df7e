// The command line's --history and --new-only against the loopback search service, the file checked
// through the SQLite library itself: every row and run kept, only new results written when asked,
// two runs at once on one file, a run killed between pages, and files that are no history refused
// untouched before any request.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "app/command_line.h"
#include "search/history_schema.h"
#include "search/result_csv.h"
#include "tests/support/fake_search_service.h"
#include "tests/support/fake_stop_request.h"
#include "tests/support/file_bytes.h"
#include "tests/support/json_lines.h"
#include "tests/support/local_users.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/sqlite_query.h"
#include "tests/support/test_certificates.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using testsupport::FakeResult;
using testsupport::FakeSearchService;
using testsupport::QueryRows;
using testsupport::QueryText;
using testsupport::SqlRows;
using Arguments = std::vector<std::string>;

using testsupport::JsonLines;

// "2026-12-13T06:50:25Z": digits where the pattern has 9, the rest as it stands.
bool IsUtcTime(const std::string& text) {
    // Checks shape only, not ranges: each '9' in the pattern requires a digit and every other
    // position must match the pattern exactly. So "2026-12-13 06:50:25Z" fails at the space where
    // 'T' is required, and "9999-99-99T99:99:99Z" itself passes.
    constexpr std::string_view kPattern = "9999-99-99T99:99:99Z";
    // The length check comes first, so the loop below never indexes past either string.
    if (text.size() != kPattern.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kPattern[i] == '9' ? !digit : text[i] != kPattern[i]) {
            return false;
        }
    }
    return true;
}

// The default results of page 1 with two more, new ones: third and last.
std::vector<FakeResult> PageWithTwoNew(int page) {
    // Gives ten results per page, titled "结果 page-i", each listed under its redirect link.
    std::vector<FakeResult> results;
    for (int i = 1; i <= 10; ++i) {
        results.push_back({"结果 " + std::to_string(page) + "-" + std::to_string(i),
                           FakeSearchService::RedirectLink(std::to_string(page) + "-" + std::to_string(i))});
    }
    // Inserting at begin()+2 makes "新的 a" the third row and pushes 1-3…1-10 down by one. The
    // push_back below makes "新的 b" the twelfth row. The CSV built later expects exactly these
    // numbers: 3 and 12.
    results.insert(results.begin() + 2, {"新的 a", FakeSearchService::RedirectLink("new-a")});
    results.push_back({"新的 b", FakeSearchService::RedirectLink("new-b")});
    return results;
}

class HistoryRun : public ::testing::Test {
protected:
    // Both streams are emptied first, so each call's assertions see only that run's output. Every
    // run shares the scratch folder and the stop request.
    int Run(const Arguments& arguments) {
        out_.str("");
        err_.str("");
        const CommandLineContext context{out_, err_, folder_.Path(), stop_};
        return RunCommandLine(arguments, context);
    }
    // Runs the command line in a process of its own, reaching this process's service; its output goes
    // nowhere.
    pid_t StartChild(const Arguments& arguments) {
        // Sends the child to this process's fake service. The CA file lets it trust the TLS port,
        // and the four host:port:address words map both hosts' ports 80 and 443 to loopback. "--"
        // separates these setup words from the command line's own arguments.
        const std::string port = std::to_string(service_.Port());
        const std::string tlsPort = std::to_string(service_.TlsPort());
        const std::filesystem::path caFile = folder_.Path() / "test-ca.pem";
        std::ofstream(caFile) << testsupport::TestCaPem();
        std::vector<std::string> words = {COMMAND_LINE_CHILD,
                                          folder_.Path().string(),
                                          caFile.string(),
                                          "www.baidu.com:80:127.0.0.1:" + port,
                                          "wappass.baidu.com:80:127.0.0.1:" + port,
                                          "www.baidu.com:443:127.0.0.1:" + tlsPort,
                                          "wappass.baidu.com:443:127.0.0.1:" + tlsPort,
                                          "--"};
        words.insert(words.end(), arguments.begin(), arguments.end());
        // Pointers are taken only after the insert on the line above. Growing `words` later could
        // move its strings and leave these pointers dangling before execv reads them.
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        // Children are numbered from 1 by the pre-increment, which is the `n` that ChildErrors
        // expects.
        const std::string errFile =
            (folder_.Path() / ("child-" + std::to_string(++children_) + ".err")).string();
        // In the child, stdout goes to /dev/null and stderr to its own numbered file, then execv
        // replaces the process. _exit(127) runs only if exec returns, so a failed exec never runs
        // test code in the child.
        const pid_t child = ::fork();
        if (child == 0) {
            const int null = ::open("/dev/null", O_WRONLY);
            const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(err, STDERR_FILENO);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        return child;
    }
    // The status texts and messages of the `n`th child started.
    std::string ChildErrors(int n) const {
        return testsupport::FileBytes(folder_.Path() / ("child-" + std::to_string(n) + ".err"));
    }
    // The child's exit status, or minus the signal that ended it.
    static int Finish(pid_t child) {
        // waitpid blocks until the child ends. A normal exit returns its code, and a signal
        // returns its negative, so a SIGKILL gives -9, which no exit code can equal.
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }

    // The service starts before any run, so runs in-process and in children reach it for the whole
    // test.
    FakeSearchService service_;
    testsupport::ScratchFolder folder_{"history-run-test"};
    // Declared after folder_ on purpose, because its initializer reads folder_. Members are built
    // in declaration order.
    fs::path history_ = folder_.Path() / "history.db";
    testsupport::FakeStopRequest stop_;
    std::ostringstream out_;
    std::ostringstream err_;
    // Counts StartChild calls, naming each child's error file.
    int children_ = 0;
};

// Two pages of the service's default results give 10 rows each, so one run yields 20 sightings, 20
// results and 20 JSON lines.
TEST_F(HistoryRun, EveryRowAndTheRunAreKept) {
    EXPECT_EQ(Run({"--keyword", "品牌", "--pages", "1-2", "--history", history_.string(), "--json"}),
              kExitDone)
        << err_.str();
    EXPECT_EQ(QueryText(history_, "PRAGMA application_id"), std::to_string(search::kHistoryApplicationId));
    EXPECT_EQ(QueryText(history_, "PRAGMA user_version"), std::to_string(search::kHistorySchemaVersion));
    // WAL mode is stored in the database file, which is why a fresh connection opened by the test
    // still reports it.
    EXPECT_EQ(QueryText(history_, "PRAGMA journal_mode"), "wal");
    const SqlRows runs = QueryRows(history_, "SELECT id, started, ended, arguments, outcome FROM runs");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(IsUtcTime(runs[0][1])) << runs[0][1];
    EXPECT_TRUE(IsUtcTime(runs[0][2])) << runs[0][2];
    // Arguments are kept as a JSON array of the words exactly as passed.
    EXPECT_EQ(runs[0][3], "[\"--keyword\",\"品牌\",\"--pages\",\"1-2\",\"--history\",\"" + history_.string() +
                              "\",\"--json\"]");
    EXPECT_EQ(runs[0][4], "done");

    const SqlRows sightings =
        QueryRows(history_, "SELECT run, keyword, page, position, title, link FROM sightings ORDER BY rowid");
    ASSERT_EQ(sightings.size(), 20u);
    for (std::size_t i = 0; i < sightings.size(); ++i) {
        // Row i is page i / 10 + 1 at position i % 10 + 1. For example, i = 13 gives page 2,
        // position 4, id "2-4". The stored link is the Target of that id, not the redirect link
        // the service lists.
        const std::string id = std::to_string(i / 10 + 1) + "-" + std::to_string(i % 10 + 1);
        EXPECT_EQ(sightings[i], (std::vector<std::string>{runs[0][0], "品牌", std::to_string(i / 10 + 1),
                                                          std::to_string(i % 10 + 1), "结果 " + id,
                                                          FakeSearchService::Target(id)}));
    }
    // A single run sees each result once, so every result's first and last sighting coincide and
    // all belong to this run.
    EXPECT_EQ(
        QueryText(history_,
                  "SELECT count(*) FROM results WHERE first_seen = last_seen AND first_run = " + runs[0][0]),
        "20");
    // Each row names when its result was first seen.
    for (const QJsonObject& line : JsonLines(out_.str())) {
        EXPECT_TRUE(IsUtcTime(line.value("first_seen").toString().toStdString()));
    }
    EXPECT_EQ(JsonLines(out_.str()).size(), 20u);
}

TEST_F(HistoryRun, ASecondRunWithNewOnlyWritesOnlyWhatTheServiceAdded) {
    ASSERT_EQ(Run({"--keyword", "品牌", "--history", history_.string()}), kExitDone) << err_.str();
    // The earliest first_seen of run 1 is kept so the check below can prove it survives run 2.
    const std::string firstSeen = QueryText(history_, "SELECT min(first_seen) FROM results");
    service_.SetResults(PageWithTwoNew);
    ASSERT_EQ(Run({"--keyword", "品牌", "--history", history_.string(), "--new-only"}), kExitDone)
        << err_.str();

    // Only the two links the new page added get run 2 as their first run. The other ten were
    // already known under this keyword.
    const SqlRows fresh = QueryRows(history_, "SELECT link FROM results WHERE first_run = 2 ORDER BY link");
    EXPECT_EQ(fresh, (SqlRows{{FakeSearchService::Target("new-a")}, {FakeSearchService::Target("new-b")}}));
    // The ten known results keep their original first_seen and first_run; only last_run moves to
    // 2.
    EXPECT_EQ(QueryText(history_,
                        "SELECT count(*) FROM results WHERE first_run = 1 AND last_run = 2 AND "
                        "first_seen = '" +
                            firstSeen + "'"),
              "10");
    // With --new-only, all 12 sightings are still recorded even though only 2 rows are written.
    EXPECT_EQ(QueryText(history_, "SELECT count(*) FROM sightings WHERE run = 2"), "12");  // all recorded

    // The new rows keep their place among all the rows, and their time is this run's.
    const std::string_view header[] = {"序号", "标题", "链接", "首次发现"};
    search::ResultCsv csv(header);
    // One value is read for both new rows, since both were first seen by run 2.
    const std::string seen = QueryText(history_, "SELECT first_seen FROM results WHERE first_run = 2");
    for (const auto& [number, title, id] :
         {std::tuple{"3", "新的 a", "new-a"}, std::tuple{"12", "新的 b", "new-b"}}) {
        const std::string link = FakeSearchService::Target(id);
        // The number cell is the row's position among all 12 results on the page, not its index
        // among the new rows.
        const std::string_view cells[] = {number, title, link, seen};
        csv.AppendCells(cells);
    }
    EXPECT_EQ(out_.str(), csv.Bytes());

    // Nothing new: the header alone, and the run is kept all the same.
    ASSERT_EQ(Run({"--keyword", "品牌", "--history", history_.string(), "--new-only", "--json"}), kExitDone);
    EXPECT_EQ(out_.str(), "");
    // The third run found nothing new, yet it is recorded as done like the other two.
    EXPECT_EQ(QueryText(history_, "SELECT count(*) FROM runs WHERE outcome = 'done'"), "3");
    // The same link under another keyword is another result.
    ASSERT_EQ(Run({"--keyword", "竞品", "--history", history_.string(), "--new-only", "--json"}), kExitDone);
    EXPECT_EQ(JsonLines(out_.str()).size(), 12u);
}

// Each child writes 6 pages of 10 results under its own keyword onto the same file at the same
// time. Expected totals: 60 sightings each and 120 distinct results.
TEST_F(HistoryRun, TwoRunsAtOnceOnOneFileBothFinishAndLoseNothing) {
    const pid_t first = StartChild({"--keyword", "甲", "--pages", "1-6", "--history", history_.string()});
    const pid_t second = StartChild({"--keyword", "乙", "--pages", "1-6", "--history", history_.string()});
    EXPECT_EQ(Finish(first), kExitDone) << ChildErrors(1);
    EXPECT_EQ(Finish(second), kExitDone) << ChildErrors(2);
    EXPECT_EQ(QueryRows(history_, "SELECT outcome, count(*) FROM runs GROUP BY outcome"),
              (SqlRows{{"done", "2"}}));
    EXPECT_EQ(QueryRows(history_,
                        "SELECT keyword, count(*), count(DISTINCT run) FROM sightings GROUP BY keyword "
                        "ORDER BY keyword"),
              (SqlRows{{"乙", "60", "1"}, {"甲", "60", "1"}}));
    // 120 results means neither run's writes were lost to the other, since the two keywords share
    // no result.
    EXPECT_EQ(QueryText(history_, "SELECT count(*) FROM results"), "120");
    EXPECT_EQ(QueryText(history_, "PRAGMA integrity_check"), "ok");
}

TEST_F(HistoryRun, ARunKilledBetweenPagesLeavesTheFinishedPages) {
    // Atomic, because the callback reads this value while the test thread stores it after
    // StartChild returns.
    std::atomic<pid_t> child = 0;
    // The service asking for page 3 kills the child, after pages 1 and 2 were served and before
    // page 3 arrives.
    service_.OnPageRequest([&child](int page) {
        if (page == 3) {
            ::kill(child.load(), SIGKILL);
        }
    });
    child = StartChild({"--keyword", "品牌", "--pages", "1-5", "--history", history_.string()});
    EXPECT_EQ(Finish(child), -SIGKILL);
    EXPECT_EQ(QueryText(history_, "PRAGMA integrity_check"), "ok");
    // Only pages 1 and 2 survive, ten rows each, and the file still passes the integrity check.
    EXPECT_EQ(QueryRows(history_, "SELECT page, count(*) FROM sightings GROUP BY page"),
              (SqlRows{{"1", "10"}, {"2", "10"}}));
    // A killed run leaves its row with no end time and no outcome, unlike the "done" of a finished
    // run.
    EXPECT_EQ(QueryRows(history_, "SELECT ended, outcome FROM runs"), (SqlRows{{"NULL", "NULL"}}));
    // The file goes on serving: the next run sees those results as known.
    service_.OnPageRequest({});
    EXPECT_EQ(
        Run({"--keyword", "品牌", "--pages", "1-3", "--history", history_.string(), "--new-only", "--json"}),
        kExitDone);
    // Pages 1 and 2 are known from the killed run, so only page 3's ten rows are written.
    EXPECT_EQ(JsonLines(out_.str()).size(), 10u);  // page 3 alone is new
}

TEST_F(HistoryRun, AFileThatIsNoHistoryIsRefusedUntouchedBeforeAnyRequest) {
    const fs::path text = folder_.Path() / "notes.txt";
    // The text begins with the words of the SQLite header but is not a database.
    std::ofstream(text, std::ios::binary) << "SQLite format 3 is what this file is not.\n"
                                          << std::string(5000, 'x');
    const fs::path other = folder_.Path() / "other.db";
    // A genuine SQLite database whose schema and application id are not the history's.
    testsupport::ExecuteSql(other, "CREATE TABLE mine (a); INSERT INTO mine VALUES (1);");
    const fs::path newer = folder_.Path() / "newer.db";
    // Carries the history's application id but a schema version above the one this program knows.
    testsupport::ExecuteSql(newer,
                            "PRAGMA application_id = " + std::to_string(search::kHistoryApplicationId) +
                                "; PRAGMA user_version = 99; CREATE TABLE runs (id);");
    struct Case {
        fs::path file;
        std::string reason;
    } cases[] = {
        {text, "it is not an SQLite database"},
        {other, "it is an SQLite database of something else"},
        {newer, "it was written by a newer search-collector (history schema 99, this one knows up to " +
                    std::to_string(search::kHistorySchemaVersion) + ")"},
        {folder_.Path(), "unable to open database file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A folder has no bytes to read, so it compares as a fixed string and the before/after
        // check still works for it.
        const auto bytesOf = [](const fs::path& file) {
            return fs::is_regular_file(file) ? testsupport::FileBytes(file) : std::string("a folder");
        };
        const std::string before = bytesOf(c.file);
        // Counting the folder's entries catches any side file the run might create next to the
        // target, such as a journal.
        const auto files = std::distance(fs::directory_iterator(folder_.Path()), {});
        EXPECT_EQ(Run({"--keyword", "品牌", "--history", c.file.string()}), kExitBadArguments);
        EXPECT_EQ(err_.str(),
                  "search-collector: cannot use the history " + c.file.string() + ": " + c.reason + "\n");
        EXPECT_EQ(out_.str(), "");
        EXPECT_EQ(bytesOf(c.file), before);
        EXPECT_EQ(std::distance(fs::directory_iterator(folder_.Path()), {}), files)
            << "nothing made beside it";
    }
    // Checked after all four cases: none reached the service, so every refusal came before the
    // first request.
    EXPECT_TRUE(service_.ServiceRequests().empty());
}

TEST_F(HistoryRun, AHistoryThroughAnotherUsersLinkIsRefused) {
    // Skipped unless the test can hand a file to another user.
    if (!testsupport::CanGiveFilesAway()) {
        GTEST_SKIP() << "only root can hand a link to another user";
    }
    const fs::path planted = folder_.Path() / "planted.db";
    // The link points at a history file that does not exist yet. The assertions below show that
    // refusing it creates nothing at the target.
    fs::create_symlink(history_, planted);
    ASSERT_TRUE(testsupport::GiveToAnotherUser(planted));
    EXPECT_EQ(Run({"--keyword", "品牌", "--history", planted.string()}), kExitBadArguments);
    EXPECT_EQ(err_.str(), "search-collector: cannot use the history " + planted.string() +
                              ": reached through a symbolic link of another user\n");
    EXPECT_FALSE(fs::exists(history_));
    EXPECT_TRUE(service_.ServiceRequests().empty());
}

// Page 2 holds a result on a subdomain of example.com, third on its page: the 13th row.
std::vector<FakeResult> PagesWithASiteOnPageTwo(int page) {
    // Every result sits on its own "site-page-i.org" host unless replaced below.
    std::vector<FakeResult> results;
    for (int i = 1; i <= 10; ++i) {
        const std::string id = std::to_string(page) + "-" + std::to_string(i);
        results.push_back({"结果 " + id, "http://site-" + id + ".org/"});
    }
    if (page == 2) {
        // Index 2 is the third row of page 2, so it is row 13 overall after page 1's ten rows. The
        // host's mixed case must still match the domain. Index 5 (row 16) also matches, but the
        // rank reported is the first.
        results[2].Url = "https://news.Example.com/a";
        results[5].Url = "http://example.com/b";
    }
    // Runs on every page after the page 2 changes, so rows 1 and 11 sit on a host that only ends
    // in "example.com" and must not count.
    results[0].Url = "http://notexample.com/";  // no subdomain of it
    return results;
}

TEST_F(HistoryRun, RankFindsASubdomainAndReportsAbsenceAloneOrInTheHistory) {
    service_.SetResults(PagesWithASiteOnPageTwo);
    // Without --history, the rank is reported but no history file is created.
    ASSERT_EQ(Run({"--keyword", "品牌", "--pages", "1-2", "--rank", "example.com"}), kExitDone) << err_.str();
    EXPECT_NE(err_.str().find("\n关键词 品牌：example.com 第13名\n"), std::string::npos) << err_.str();
    EXPECT_FALSE(fs::exists(history_));

    std::ofstream(folder_.Path() / "keywords.txt") << "品牌\n竞品\n";
    ASSERT_EQ(Run({"--keywords-file", (folder_.Path() / "keywords.txt").string(), "--pages", "1-2", "--rank",
                   "other.org", "--history", history_.string()}),
              kExitDone)
        << err_.str();
    // With two pages the run looks at 20 rows, so "not in the top 20" is reported for each keyword
    // of the keywords file.
    EXPECT_NE(err_.str().find("\n关键词 品牌：other.org 未进入前20名\n"), std::string::npos) << err_.str();
    EXPECT_NE(err_.str().find("\n关键词 竞品：other.org 未进入前20名\n"), std::string::npos) << err_.str();
    // The domain is given in capitals here and is expected stored in lower case as "example.com".
    ASSERT_EQ(
        Run({"--keyword", "品牌", "--pages", "1-2", "--rank", "EXAMPLE.com", "--history", history_.string()}),
        kExitDone);
    // The run without --history left no row, so the runs in the history are numbered 1 and 2. An
    // absent rank has a NULL position, out of 20 rows seen.
    EXPECT_EQ(
        QueryRows(
            history_,
            "SELECT runs.id, rank_domain, keyword, position, out_of FROM runs JOIN ranks ON ranks.run = "
            "runs.id ORDER BY runs.id, keyword"),
        (SqlRows{{"1", "other.org", "品牌", "NULL", "20"},
                 {"1", "other.org", "竞品", "NULL", "20"},
                 {"2", "example.com", "品牌", "13", "20"}}));
}

// A history of the first schema, as an earlier program left it.
constexpr std::string_view kFirstSchema = R"sql(
CREATE TABLE runs (id INTEGER PRIMARY KEY, started TEXT NOT NULL, ended TEXT, arguments TEXT NOT NULL,
                   outcome TEXT);
CREATE TABLE sightings (run INTEGER NOT NULL REFERENCES runs(id), keyword TEXT NOT NULL,
                        page INTEGER NOT NULL, position INTEGER NOT NULL, title TEXT NOT NULL,
                        link TEXT NOT NULL);
CREATE INDEX sightings_by_run ON sightings(run);
CREATE TABLE results (id INTEGER PRIMARY KEY, keyword TEXT NOT NULL, link TEXT NOT NULL,
                      first_seen TEXT NOT NULL, last_seen TEXT NOT NULL,
                      first_run INTEGER NOT NULL REFERENCES runs(id),
                      last_run INTEGER NOT NULL REFERENCES runs(id));
CREATE UNIQUE INDEX results_by_keyword_link ON results(keyword, link);
PRAGMA application_id = 1396918377;
PRAGMA user_version = 1;
INSERT INTO runs VALUES (1, '2026-01-01T00:00:00Z', '2026-01-01T00:01:00Z', '[]', 'done');
INSERT INTO sightings VALUES (1, '品牌', 1, 1, '结果 1-1', 'http://target.example/1-1');
INSERT INTO results VALUES (1, '品牌', 'http://target.example/1-1', '2026-01-01T00:00:30Z',
                            '2026-01-01T00:00:30Z', 1, 1);
)sql";

// Loads the first schema: one finished run with one sighting and one result for "1-1". The
// expected 9 rows below rest on that stored link being the one the service's result "1-1" leads
// to.
TEST_F(HistoryRun, AnOlderSchemaIsUpgradedInPlaceKeepingWhatItHolds) {
    testsupport::ExecuteSql(history_, std::string(kFirstSchema));
    ASSERT_EQ(
        Run({"--keyword", "品牌", "--history", history_.string(), "--new-only", "--json", "--rank", "a.org"}),
        kExitDone)
        << err_.str();
    EXPECT_EQ(QueryText(history_, "PRAGMA user_version"), std::to_string(search::kHistorySchemaVersion));
    // After the upgrade, result 1 keeps its first_seen and first_run from the old file, and its
    // last_run becomes the new run.
    EXPECT_EQ(JsonLines(out_.str()).size(), 9u);  // 1-1 was known
    EXPECT_EQ(QueryRows(history_, "SELECT first_seen, first_run, last_run FROM results WHERE id = 1"),
              (SqlRows{{"2026-01-01T00:00:30Z", "1", "2"}}));
    // The old run gains rank_domain as NULL, while the new run records the domain it was given.
    EXPECT_EQ(QueryRows(history_, "SELECT id, rank_domain, outcome FROM runs ORDER BY id"),
              (SqlRows{{"1", "NULL", "done"}, {"2", "a.org", "done"}}));
    // A single keyword with --rank gives one row in ranks, a table the first schema did not have.
    EXPECT_EQ(QueryText(history_, "SELECT count(*) FROM ranks"), "1");
    EXPECT_EQ(QueryText(history_, "PRAGMA integrity_check"), "ok");
}

}  // namespace
}  // namespace app
