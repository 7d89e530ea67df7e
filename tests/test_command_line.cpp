// The command line end to end, in-process, against the loopback search service: the rows as CSV or
// JSON lines on standard output or in a file, the search the arguments ask for on the wire, the
// settings file only when asked, each exit status, a stop with the rows kept, --help and bad
// arguments.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <future>
#include <map>
#include <sstream>

#include "app/command_line_options.h"
#include "search/result_csv.h"
#include "tests/support/fake_search_service.h"
#include "tests/support/fake_stop_request.h"
#include "tests/support/file_bytes.h"
#include "tests/support/local_users.h"
#include "tests/support/program_text.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/temporary_folder_setting.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using testsupport::FakeResult;
using testsupport::FakeSearchService;
using testsupport::Gb;
using Arguments = std::vector<std::string>;
using PageKind = FakeSearchService::PageKind;

// The CSV of pages `first` to `last` of the service's default results, less those of `dropped`.
std::string DefaultRowsAsCsv(int first, int last, const std::string& dropped = "") {
    // Pages hold ten results with ids "page-index". Rows are numbered on across pages, and a
    // dropped id takes no number: (1, 1, "1-2") gives nine rows numbered 1 to 9, and the ninth is
    // result 1-10.
    search::ResultCsv csv;
    int number = 0;
    for (int page = first; page <= last; ++page) {
        for (int i = 1; i <= 10; ++i) {
            const std::string id = std::to_string(page) + "-" + std::to_string(i);
            if (id != dropped) {
                csv.AppendRow(std::to_string(++number), "结果 " + id, FakeSearchService::Target(id));
            }
        }
    }
    return csv.TakeBytes();
}

// One JSON object per line. A line that fails to parse is a test failure, but an empty object is
// still pushed, so the count of lines stays true.
std::vector<QJsonObject> JsonLines(const std::string& text) {
    std::vector<QJsonObject> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        QJsonParseError error{};
        lines.push_back(QJsonDocument::fromJson(QByteArray::fromStdString(line), &error).object());
        EXPECT_EQ(error.error, QJsonParseError::NoError) << line;
    }
    return lines;
}

class CommandLineTest : public ::testing::Test {
protected:
    // Both streams are emptied so each call is judged on its own output. The folder and `stop_`
    // are shared, so settings files and a sent stop carry over between calls.
    int Run(const Arguments& arguments) {
        out_.str("");
        err_.str("");
        const CommandLineContext context{out_, err_, folder_.Path(), stop_};
        return RunCommandLine(arguments, context);
    }
    fs::path PathOf(const std::string& name) const { return folder_.Path() / name; }
    // Settings are written in program text through `Gb`, with CRLF line ends as the callers give
    // them.
    void WriteSettings(const std::string& utf8) const {
        std::ofstream(PathOf("config.ini"), std::ios::binary) << Gb(utf8);
    }

    FakeSearchService service_;
    testsupport::ScratchFolder folder_{"command-line-test"};
    testsupport::FakeStopRequest stop_;
    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(CommandLineTest, TheRowsGoToStandardOutputAsCsvAndTheStatusTextsToStandardError) {
    EXPECT_EQ(Run({"--keyword", "kw"}), kExitDone);
    EXPECT_EQ(out_.str(), DefaultRowsAsCsv(1, 1));
    EXPECT_EQ(err_.str(), "正在获取第1页…\n本次获取到10个结果，以上共计10个结果!\n");
    // Each search the service received, with its query parameters, in arrival order.
    const auto searches = service_.Searches();
    ASSERT_EQ(searches.size(), 1u);
    // Without a source option the keyword goes out alone, page 1 is asked as pn 0, and no time
    // window parameter is sent.
    EXPECT_EQ(searches[0].Wd, "kw");  // the whole web
    EXPECT_EQ(searches[0].Pn, "0");
    EXPECT_FALSE(searches[0].Gpc.has_value());
    // Nothing beside the program: config.ini is not touched without --settings.
    EXPECT_TRUE(fs::is_empty(folder_.Path()));
}

TEST_F(CommandLineTest, TheArgumentsMakeTheSearchOnTheWire) {
    struct Case {
        Arguments arguments;
        std::string wd;
        std::optional<std::string> gpc;
        std::vector<std::string> pns;
    } cases[] = {
        {{"--source", "tieba"}, "kw site:tieba.baidu.com", std::nullopt, {"0"}},
        {{"--source", "weibo", "--page", "3"}, "kw site:weibo.com", std::nullopt, {"20"}},
        {{"--source", "bilibili", "--pages", "2-3"}, "kw site:bilibili.com", std::nullopt, {"10", "20"}},
        {{"--source", "steam"}, "kw site:steamcommunity.com", std::nullopt, {"0"}},
        {{"--source", "site:example.org"}, "kw site:example.org", std::nullopt, {"0"}},
        {{"--time", "2019-10-01T15:06:40,2019-10-02 15:06:40"},
         "kw",
         "stf=1569913600,1570000000|stftype=2",
         {"0"}},
        {{"--time", "2019-10-01,2019-10-01"}, "kw", "stf=1569859200,1569945599|stftype=2", {"0"}},
    };
    // `service_` keeps every earlier run's searches, so each case indexes from `before`. The pn
    // values follow (page - 1) * 10: page 3 is 20, and pages 2-3 are 10 and 20.
    for (const Case& c : cases) {
        Arguments arguments = {"--keyword", "kw"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        SCOPED_TRACE(c.wd);
        const std::size_t before = service_.Searches().size();
        EXPECT_EQ(Run(arguments), kExitDone) << err_.str();
        const auto searches = service_.Searches();
        ASSERT_EQ(searches.size(), before + c.pns.size());
        for (std::size_t i = 0; i < c.pns.size(); ++i) {
            EXPECT_EQ(searches[before + i].Wd, c.wd);
            EXPECT_EQ(searches[before + i].Pn, c.pns[i]);
            EXPECT_EQ(searches[before + i].Gpc, c.gpc);
        }
    }

    // "week" is measured from the current time, so only the span is checked: 604800 seconds is
    // seven days, and a relative window uses stftype=1 rather than 2. The same-day range above
    // ends at the day's last second: 1569945599 - 1569859200 = 86399.
    EXPECT_EQ(Run({"--keyword", "kw", "--time", "week"}), kExitDone);
    const std::optional<std::string> gpc = service_.Searches().back().Gpc;
    ASSERT_TRUE(gpc.has_value());
    long long from = 0;
    long long to = 0;
    ASSERT_EQ(std::sscanf(gpc->c_str(), "stf=%lld,%lld|stftype=1", &from, &to), 2) << *gpc;
    EXPECT_EQ(to - from, 604800);
}

// The window's blacklist stands unless one is given; an empty one keeps every result.
TEST_F(CommandLineTest, TheBlacklistDropsTitles) {
    // The same three results on every page. With no option the window's stored blacklist drops the
    // second title, an explicit keyword drops the third, and an empty list keeps all three.
    service_.SetResults([](int) {
        return std::vector<FakeResult>{{"好文", FakeSearchService::RedirectLink("a")},
                                       {"虚假消息", FakeSearchService::RedirectLink("b")},
                                       {"坏文", FakeSearchService::RedirectLink("c")}};
    });
    struct Case {
        Arguments blacklist;
        std::vector<std::string> titles;
    } cases[] = {
        {{}, {"好文", "坏文"}},
        {{"--blacklist", "坏"}, {"好文", "虚假消息"}},
        {{"--blacklist", ""}, {"好文", "虚假消息", "坏文"}},
    };
    for (const Case& c : cases) {
        Arguments arguments = {"--keyword", "kw", "--json"};
        arguments.insert(arguments.end(), c.blacklist.begin(), c.blacklist.end());
        EXPECT_EQ(Run(arguments), kExitDone);
        std::vector<std::string> titles;
        for (const QJsonObject& line : JsonLines(out_.str())) {
            titles.push_back(line.value("title").toString().toStdString());
        }
        EXPECT_EQ(titles, c.titles);
    }
}

TEST_F(CommandLineTest, JsonLinesNameEachRowsNumberTitleLinkAndPage) {
    // Titles are sent in the page as character references; the expected titles below are the
    // decoded text.
    service_.SetPageShape(FakeSearchService::PageShape::CharacterReferences);
    service_.SetResults([](int page) {
        std::vector<FakeResult> results = {
            {"a \"quoted\" C:\\dir, 😀 中文", FakeSearchService::RedirectLink("q")}};
        results.push_back(
            {"结果 " + std::to_string(page), FakeSearchService::RedirectLink(std::to_string(page))});
        return results;
    });
    EXPECT_EQ(Run({"--keyword", "kw", "--pages", "2-3", "--json"}), kExitDone);
    const std::vector<QJsonObject> lines = JsonLines(out_.str());
    // Two pages of two results each: four lines. `n` runs on across pages, while `page` gives the
    // page each row came from.
    ASSERT_EQ(lines.size(), 4u);
    const struct {
        int n;
        std::string title;
        std::string link;
        int page;
    } expected[] = {
        {1, "a \"quoted\" C:\\dir, 😀 中文", FakeSearchService::Target("q"), 2},
        {2, "结果 2", FakeSearchService::Target("2"), 2},
        {3, "a \"quoted\" C:\\dir, 😀 中文", FakeSearchService::Target("q"), 3},
        {4, "结果 3", FakeSearchService::Target("3"), 3},
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        // Exactly the four keys n, title, link and page, and nothing more.
        EXPECT_EQ(lines[i].size(), 4);
        EXPECT_EQ(lines[i].value("n").toInt(), expected[i].n);
        EXPECT_EQ(lines[i].value("title").toString().toStdString(), expected[i].title);
        EXPECT_EQ(lines[i].value("link").toString().toStdString(), expected[i].link);
        EXPECT_EQ(lines[i].value("page").toInt(), expected[i].page);
    }
    // Checks the raw text as well: key order, a quote and a backslash escaped, and the non-ASCII
    // characters written as they are.
    EXPECT_TRUE(
        out_.str().starts_with("{\"n\":1,\"title\":\"a \\\"quoted\\\" C:\\\\dir, 😀 中文\",\"link\":"));
}

TEST_F(CommandLineTest, TheRowsGoToTheFileNamedAndReplaceAnEarlierOne) {
    // The earlier content is longer than the new CSV, so any leftover tail from writing in place
    // without truncating would break the exact comparison.
    std::ofstream(PathOf("out.csv")) << "an earlier export, longer than the new one will be";
    EXPECT_EQ(Run({"--keyword", "kw", "--output", PathOf("out.csv").string()}), kExitDone);
    EXPECT_EQ(testsupport::FileBytes(PathOf("out.csv")), DefaultRowsAsCsv(1, 1));
    EXPECT_EQ(out_.str(), "");

    EXPECT_EQ(Run({"--keyword", "kw", "--json", "--output=" + PathOf("out.jsonl").string()}), kExitDone);
    EXPECT_EQ(JsonLines(testsupport::FileBytes(PathOf("out.jsonl"))).size(), 10u);
    EXPECT_EQ(out_.str(), "");
    std::size_t files = 0;
    // Only out.csv and out.jsonl may remain in the folder.
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder_.Path())) {
        ++files;
    }
    EXPECT_EQ(files, 2u) << "no temporary file is left";
}

TEST_F(CommandLineTest, AFailedWriteSaysSoAndEndsWithOne) {
    fs::create_directory(PathOf("a folder"));
    // A missing parent folder and a folder in the target's place must both fail, leaving no folder
    // made and the existing folder empty.
    for (const fs::path& target : {PathOf("missing") / "out.csv", PathOf("a folder")}) {
        SCOPED_TRACE(target.string());
        EXPECT_EQ(Run({"--keyword", "kw", "--output", target.string()}), kExitFailed);
        EXPECT_NE(err_.str().find("search-collector: cannot write " + target.string() + ": "),
                  std::string::npos)
            << err_.str();
        EXPECT_EQ(out_.str(), "");
    }
    EXPECT_FALSE(fs::exists(PathOf("missing")));
    EXPECT_TRUE(fs::is_empty(PathOf("a folder")));
}

// Everything a descriptor reads until its writers have gone.
std::string ReadAll(int fd) {
    std::string bytes;
    char buffer[4096];
    // Reads until `read` returns 0, which happens once every writer has closed. EINTR is retried,
    // other errors stop the loop, and a negative count appends nothing.
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno != EINTR) {
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    }
    return bytes;
}

bool IsFifo(const fs::path& path) {
    struct stat status {};
    // `lstat`, so a link leading to a FIFO is not taken for the FIFO itself.
    return ::lstat(path.c_str(), &status) == 0 && S_ISFIFO(status.st_mode);
}

// A target that is no regular file is written as it is and stays what it was: a named pipe, and an
// open descriptor's name under /proc.
TEST_F(CommandLineTest, AnOutputThatIsNoRegularFileIsWrittenAsItIs) {
    const fs::path fifo = PathOf("rows.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The reader opens the pipe when the writer does, and reads until the writer closes it.
    std::future<std::string> read = std::async(std::launch::async, [&fifo] {
        const int fd = ::open(fifo.c_str(), O_RDONLY | O_CLOEXEC);
        std::string bytes = ReadAll(fd);
        ::close(fd);
        return bytes;
    });
    EXPECT_EQ(Run({"--keyword", "kw", "--output", fifo.string()}), kExitDone) << err_.str();
    EXPECT_EQ(read.get(), DefaultRowsAsCsv(1, 1));
    // Still a FIFO: the rows went through the pipe, and no regular file was renamed over it.
    EXPECT_TRUE(IsFifo(fifo));
    EXPECT_EQ(out_.str(), "");

    int pipeEnds[2];
    ASSERT_EQ(::pipe2(pipeEnds, O_CLOEXEC), 0);
    // The descriptor's /proc name leads to the pipe's write end. The test reads only after `Run`
    // returns and the write end is closed, so the rows must fit in the pipe's buffer.
    const std::string descriptor = "/proc/self/fd/" + std::to_string(pipeEnds[1]);
    EXPECT_EQ(Run({"--keyword", "kw", "--output", descriptor}), kExitDone) << err_.str();
    ::close(pipeEnds[1]);
    EXPECT_EQ(ReadAll(pipeEnds[0]), DefaultRowsAsCsv(1, 1));
    ::close(pipeEnds[0]);
}

// A socket cannot be opened as a file: the write fails and the socket stays where it was.
TEST_F(CommandLineTest, AnOutputThatIsASocketFailsAndStays) {
    const fs::path socketFile = PathOf("rows.socket");
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path has to fit `sun_path` with its terminating NUL before `strcpy` copies it there.
    ASSERT_LT(socketFile.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketFile.c_str());
    // Binding creates the socket file in the scratch folder, under the name given as the output.
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(Run({"--keyword", "kw", "--output", socketFile.string()}), kExitFailed);
    EXPECT_NE(err_.str().find("search-collector: cannot write " + socketFile.string() + ": "),
              std::string::npos)
        << err_.str();
    // `symlink_status` checks the entry itself: it must still be the socket, not a file put in its
    // place.
    EXPECT_TRUE(fs::is_socket(fs::symlink_status(socketFile)));
    ::close(fd);
}

// A link of the user's own is followed, and the file behind it replaced there; the link stays.
TEST_F(CommandLineTest, AnOutputBehindTheUsersOwnLinkIsReplacedWhereTheLinkLeads) {
    fs::create_directory(PathOf("results"));
    std::ofstream(PathOf("results") / "rows.csv") << "an earlier export";
    // The first link is relative and resolves against its own folder, to results/rows.csv. The
    // second dangles, since new.csv does not exist yet, so the write must create the file where
    // the link leads.
    fs::create_symlink(fs::path("results") / "rows.csv", PathOf("latest.csv"));
    fs::create_symlink(PathOf("results") / "new.csv", PathOf("new-link.csv"));
    for (const char* link : {"latest.csv", "new-link.csv"}) {
        SCOPED_TRACE(link);
        EXPECT_EQ(Run({"--keyword", "kw", "--output", PathOf(link).string()}), kExitDone) << err_.str();
        EXPECT_TRUE(fs::is_symlink(PathOf(link)));
        EXPECT_EQ(testsupport::FileBytes(PathOf(link)), DefaultRowsAsCsv(1, 1));
    }
    // The file created through the dangling link holds the rows.
    EXPECT_EQ(testsupport::FileBytes(PathOf("results") / "new.csv"), DefaultRowsAsCsv(1, 1));
}

// A link planted by another user (in a shared sticky folder, say) is not written through: the file
// it names stays as it was, and the run says so and ends with 1.
TEST_F(CommandLineTest, AnOutputThroughAnotherUsersLinkIsRefused) {
    if (!testsupport::CanGiveFilesAway()) {
        GTEST_SKIP() << "only root can hand a link to another user";
    }
    std::ofstream(PathOf("victim.csv")) << "the victim's own file";
    fs::create_symlink(PathOf("victim.csv"), PathOf("planted.csv"));
    // The link is now owned by another user, while the file it names stays the test's own.
    ASSERT_TRUE(testsupport::GiveToAnotherUser(PathOf("planted.csv")));
    EXPECT_EQ(Run({"--keyword", "kw", "--output", PathOf("planted.csv").string()}), kExitFailed);
    EXPECT_NE(err_.str().find("search-collector: cannot write " + PathOf("planted.csv").string() +
                              ": reached through a symbolic link of another user"),
              std::string::npos)
        << err_.str();
    EXPECT_EQ(testsupport::FileBytes(PathOf("victim.csv")), "the victim's own file");
    EXPECT_TRUE(fs::is_symlink(PathOf("planted.csv")));
}

// The last steps of the replacement failing (the flush to disk, the rename) fail the write: the
// earlier file stays, no temporary file is left, and the run ends with 1.
TEST_F(CommandLineTest, AFailedCommitOfTheOutputIsAFailedWrite) {
    // Default steps with a single one replaced. Each replacement returns io_error, so the commit
    // fails at exactly that step, and the message is expected to carry that error's text.
    platform::files::CommitSteps failingFlush;
    failingFlush.Flush = [](int) { return std::make_error_code(std::errc::io_error); };
    platform::files::CommitSteps failingRename;
    failingRename.Rename = [](const std::filesystem::path&, const std::filesystem::path&) {
        return std::make_error_code(std::errc::io_error);
    };
    struct Case {
        const char* name;
        platform::files::CommitSteps commit;
    } cases[] = {{"flush", failingFlush}, {"rename", failingRename}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(PathOf("out.csv")) << "an earlier export";
        std::ostringstream out;
        std::ostringstream err;
        const CommandLineContext context{out, err, folder_.Path(), stop_, c.commit};
        EXPECT_EQ(RunCommandLine({"--keyword", "kw", "--output", PathOf("out.csv").string()}, context),
                  kExitFailed);
        // `rfind` takes the last "search-collector:" line, which must also end the output; earlier
        // status lines are skipped.
        EXPECT_EQ(err.str().substr(err.str().rfind("search-collector:")),
                  "search-collector: cannot write " + PathOf("out.csv").string() + ": " +
                      std::make_error_code(std::errc::io_error).message() + "\n");
        EXPECT_EQ(testsupport::FileBytes(PathOf("out.csv")), "an earlier export");
        // Exactly one entry, the earlier out.csv: no temporary file is left in the folder.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder_.Path()), fs::directory_iterator()), 1);
    }
}

// A failed page does not stop a run; a verification does and wins over a failed page; the rows are
// written whatever happened.
TEST_F(CommandLineTest, EachEndingHasItsExitStatus) {
    // A failure on page 2 still lets page 3 be asked, giving 20 rows. A verification on page 2
    // stops the run there with 10 rows. A failure on page 1 followed by a verification gives no
    // rows, and the verification's status is returned.
    struct Case {
        const char* name;
        std::map<int, PageKind> kinds;
        int status;
        std::vector<int> pages;
        std::size_t rows;
    } cases[] = {
        {"every page served", {}, kExitDone, {1, 2, 3}, 30},
        {"page 2 failed", {{2, PageKind::Failure}}, kExitFailed, {1, 2, 3}, 20},
        {"page 2 asked for a verification",
         {{2, PageKind::VerificationRedirect}},
         kExitVerification,
         {1, 2},
         10},
        {"page 1 failed, page 2 asked",
         {{1, PageKind::Failure}, {2, PageKind::VerificationTitle}},
         kExitVerification,
         {1, 2},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh service per case, so `PagesAsked` holds only that case's pages.
        FakeSearchService service;
        for (const auto& [page, kind] : c.kinds) {
            service.SetPageKind(page, kind);
        }
        EXPECT_EQ(Run({"--keyword", "kw", "--pages", "1-3", "--json"}), c.status);
        EXPECT_EQ(service.PagesAsked(), c.pages);
        EXPECT_EQ(JsonLines(out_.str()).size(), c.rows);
    }
}

// An answer that is no result page ends the run with 1 and names the file its bytes were saved in:
// beside config.ini with --settings, in the temporary folder without. The rows before it are written.
TEST_F(CommandLineTest, AnAnswerThatIsNoResultPageEndsWithOneAndNamesTheSavedFile) {
    // TMPDIR points into the scratch folder, so the run without --settings saves the page there
    // and the test can find it.
    const fs::path temporary = PathOf("tmp");
    fs::create_directories(temporary);
    testsupport::TemporaryFolderSetting setting(temporary);
    // pause=0 so the --settings case has no waits between pages.
    WriteSettings("[system]\r\npause=0\r\n");
    testsupport::Reply shell;
    shell.Headers = {{"Content-Type", "text/html"}};
    // An HTML page with a script and no results, served as page 2 in place of a result page.
    shell.Body = "<html><head><script>location.reload();</script></head></html>";
    struct Case {
        Arguments arguments;
        fs::path saved;
    } cases[] = {
        {{"--keyword", "kw", "--pages", "1-3", "--settings"}, PathOf("unrecognised-page.html")},
        {{"--keyword", "kw", "--pages", "1-3"}, temporary / "unrecognised-page.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        FakeSearchService service;
        service.SetPageReply(2, shell);
        EXPECT_EQ(Run(c.arguments), kExitFailed);
        // The run stops at page 2, so page 3 is never asked.
        EXPECT_EQ(service.PagesAsked(), (std::vector<int>{1, 2}));
        EXPECT_EQ(out_.str(), DefaultRowsAsCsv(1, 1));
        EXPECT_EQ(testsupport::FileBytes(c.saved), shell.Body);
        EXPECT_NE(err_.str().find("第2页不是结果页，已停止获取，以上共计10个结果!\n"), std::string::npos)
            << err_.str();
        EXPECT_NE(
            err_.str().find("search-collector: the service answered with a page that is not a result page; "
                            "it is saved as " +
                            c.saved.string() + "\n"),
            std::string::npos)
            << err_.str();
    }
}

// A stop during the pause after page 1: no further page, and page 1's rows are still written.
TEST_F(CommandLineTest, AStopEndsTheRunAndTheRowsSoFarAreWritten) {
    // The statuses are 128 plus the signal number: SIGINT is 2, giving 130, and SIGTERM is 15,
    // giving 143.
    for (const auto& [signal, status] : {std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}}) {
        SCOPED_TRACE(signal);
        FakeSearchService service;
        testsupport::FakeStopRequest stop;
        // The signal is sent during the first wait, the pause after page 1, so page 2 is never
        // asked and only one wait is recorded.
        stop.OnEachWait([&stop, signal](int) { stop.Send(signal); });
        std::ostringstream out;
        std::ostringstream err;
        const CommandLineContext context{out, err, folder_.Path(), stop};
        EXPECT_EQ(RunCommandLine(
                      {"--keyword", "kw", "--pages", "1-5", "--output", PathOf("out.csv").string()}, context),
                  status);
        EXPECT_EQ(service.PagesAsked(), std::vector<int>{1});
        EXPECT_EQ(stop.Waits().size(), 1u);
        EXPECT_EQ(testsupport::FileBytes(PathOf("out.csv")), DefaultRowsAsCsv(1, 1));
    }
}

// A stop with rows that cannot be written ends with 1, not with the stop's status, which would tell a
// script that the rows are there.
TEST_F(CommandLineTest, AStopWithRowsThatCannotBeWrittenEndsWithOne) {
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        FakeSearchService service;
        testsupport::FakeStopRequest stop;
        stop.OnEachWait([&stop, signal](int) { stop.Send(signal); });
        std::ostringstream out;
        std::ostringstream err;
        const CommandLineContext context{out, err, folder_.Path(), stop};
        // The parent folder does not exist, so writing the rows must fail even though the stop
        // came first.
        const fs::path target = PathOf("missing") / "out.csv";
        EXPECT_EQ(RunCommandLine({"--keyword", "kw", "--pages", "1-5", "--output", target.string()}, context),
                  kExitFailed);
        EXPECT_EQ(service.PagesAsked(), std::vector<int>{1});
        EXPECT_NE(err.str().find("search-collector: cannot write " + target.string() + ": "),
                  std::string::npos)
            << err.str();
    }
}

// Ctrl-C before the search began: no request, and the (empty) rows are still written.
TEST_F(CommandLineTest, AStopBeforeTheSearchAsksNothing) {
    // With the stop already sent, no request is made and the empty CSV is written. Even with
    // --settings the folder stays empty, so nothing is saved back.
    stop_.Send(SIGINT);
    EXPECT_EQ(Run({"--keyword", "kw", "--settings"}), 130);
    EXPECT_EQ(out_.str(), search::ResultCsv().Bytes());
    EXPECT_TRUE(service_.Requests().empty());
    EXPECT_TRUE(fs::is_empty(folder_.Path()));
}

TEST_F(CommandLineTest, ProgressAndThePauseCountdownGoToStandardError) {
    // A 1.5 second pause counts down 2 and then 1 (the remaining time rounded up), and the stop
    // request's clock shows the whole 1500 ms spent.
    WriteSettings("[system]\r\npause=1.5\r\n");
    EXPECT_EQ(Run({"--keyword", "kw", "--pages", "1-2", "--settings"}), kExitDone);
    EXPECT_EQ(err_.str(),
              "正在获取第1页（第1页/共2页）…\n"
              "本次获取到10个结果，以上共计10个结果!\n"
              "等待2秒后获取第2页…\n"
              "等待1秒后获取第2页…\n"
              "正在获取第2页（第2页/共2页）…\n"
              "本次获取到20个结果，以上共计20个结果!\n");
    EXPECT_EQ(stop_.ClockMilliseconds(), 1500);
}

// With --settings the stored blacklist and time window stand unless given, the options are saved
// back as the window saves them, and the service's cookies are kept from one run to the next.
TEST_F(CommandLineTest, SettingsAreReadAndSavedOnlyWhenAsked) {
    // The stored blacklist drops the title of result 1-2, the date key 2=true gives a relative
    // window (stftype=1), and pause=0 avoids waits.
    WriteSettings("[system]\r\npingbi=结果 1-2\r\nclean=false\r\npause=0\r\n[date]\r\n2=true\r\n6=false\r\n");
    EXPECT_EQ(Run({"--keyword", "kw", "--settings"}), kExitDone);
    ASSERT_EQ(service_.Searches().size(), 1u);
    ASSERT_TRUE(service_.Searches()[0].Gpc.has_value());
    EXPECT_TRUE(service_.Searches()[0].Gpc->ends_with("|stftype=1"));
    // Result 1-2 is dropped, so nine rows remain, numbered 1 to 9.
    EXPECT_EQ(out_.str(), DefaultRowsAsCsv(1, 1, "1-2"));
    const std::string saved = testsupport::FileBytes(PathOf("config.ini"));
    EXPECT_NE(saved.find(Gb("pingbi=结果 1-2\r\nclean=false\r\n")), std::string::npos);
    // The service's cookies are kept beside the settings, readable by the user alone.
    EXPECT_NE(testsupport::FileBytes(PathOf("cookies.txt")).find("\tBAIDUID\t"), std::string::npos);
    // The cookie file is readable and writable by the user alone: mode 0600.
    EXPECT_EQ(fs::status(PathOf("cookies.txt")).permissions(), fs::perms(0600));

    // Explicit options override the stored ones and are saved back: an empty pingbi, and --time
    // any stored as 6=true with 2=false.
    EXPECT_EQ(Run({"--keyword", "kw", "--settings", "--blacklist", "", "--time", "any"}), kExitDone);
    EXPECT_FALSE(service_.Searches()[1].Gpc.has_value());
    EXPECT_EQ(out_.str(), DefaultRowsAsCsv(1, 1));
    const std::string resaved = testsupport::FileBytes(PathOf("config.ini"));
    EXPECT_NE(resaved.find("pingbi=\r\n"), std::string::npos) << resaved;
    EXPECT_NE(resaved.find("2=false\r\n"), std::string::npos) << resaved;
    EXPECT_NE(resaved.find("6=true\r\n"), std::string::npos) << resaved;
    // The kept cookies spare the second run its home visit.
    const auto requests = service_.Requests();
    // Over both runs only one request asked for "/": the second run reused the cookies the first
    // had saved.
    EXPECT_EQ(std::count_if(requests.begin(), requests.end(), [](const auto& r) { return r.Target == "/"; }),
              1);
}

TEST_F(CommandLineTest, HelpPrintsTheUsageAndBadArgumentsEndWithTwo) {
    EXPECT_EQ(Run({"--help"}), kExitDone);
    EXPECT_EQ(out_.str(), UsageText());
    EXPECT_EQ(err_.str(), "");

    // A reversed range is refused before any request. Nothing goes to standard output and nothing
    // is written beside the program, and the short usage follows the message.
    EXPECT_EQ(Run({"--keyword", "kw", "--pages", "3-1"}), kExitBadArguments);
    EXPECT_EQ(out_.str(), "");
    EXPECT_EQ(err_.str(),
              "search-collector: bad page range \"3-1\": FIRST-LAST, from 1 up, LAST not below FIRST\n" +
                  ShortUsageText());
    EXPECT_TRUE(service_.Requests().empty());
    EXPECT_TRUE(fs::is_empty(folder_.Path()));
}

}  // namespace
}  // namespace app
