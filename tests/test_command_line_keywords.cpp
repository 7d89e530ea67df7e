// The command line over a keywords file, against the loopback search service: each keyword searched
// in turn with the pause between them, its rows tagged in JSON and CSV, a verification ending the
// list and a failed page not, and a file that cannot be used refused before any request.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <fstream>
#include <sstream>

#include "app/command_line.h"
#include "search/result_csv.h"
#include "tests/support/fake_search_service.h"
#include "tests/support/fake_stop_request.h"
#include "tests/support/json_lines.h"
#include "tests/support/scratch_folder.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using testsupport::FakeSearchService;
using Arguments = std::vector<std::string>;
using PageKind = FakeSearchService::PageKind;

using testsupport::JsonLines;

// Runs the command line over the keywords file the fixture writes, and checks the captured streams
// and the loopback service's record of requests: the order of searches, the keyword tag on each
// row, how a stop, a verification page or a failed page ends or continues the list, and that an
// unusable file is refused. Run clears both streams and builds a new context on each call, so a
// test that runs twice reads only the second run's output. WdsSearched reduces the service's
// received searches to their wd values, one per page asked.
std::vector<std::string> WdsSearched(const FakeSearchService& service) {
    std::vector<std::string> wds;
    for (const testsupport::ReceivedSearch& search : service.Searches()) {
        wds.push_back(search.Wd);
    }
    return wds;
}

class KeywordListRun : public ::testing::Test {
protected:
    // The file has leading bytes, a comment line, CRLF endings and an empty line. The tests expect
    // only three keywords from it, in file order, with the space inside the second one kept.
    KeywordListRun() {
        std::ofstream(keywords_, std::ios::binary)
            << "\xEF\xBB\xBF# 每天监测\r\n品牌\r\n\r\n竞品 评价\r\nseo\r\n";
    }
    int Run(Arguments arguments) {
        // Clearing the streams here keeps rows from an earlier Run in the same test out of this
        // run's checks.
        out_.str("");
        err_.str("");
        const CommandLineContext context{out_, err_, folder_.Path(), stop_};
        return RunCommandLine(arguments, context);
    }

    FakeSearchService service_;
    testsupport::ScratchFolder folder_{"keyword-list-run-test"};
    fs::path keywords_ = folder_.Path() / "keywords.txt";
    testsupport::FakeStopRequest stop_;
    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(KeywordListRun, EachKeywordIsSearchedInTurnAndItsRowsNameItInJson) {
    EXPECT_EQ(Run({"--keywords-file", keywords_.string(), "--pages", "1-2", "--json"}), kExitDone);
    EXPECT_EQ(WdsSearched(service_),
              (std::vector<std::string>{"品牌", "品牌", "竞品 评价", "竞品 评价", "seo", "seo"}));
    const std::vector<QJsonObject> lines = JsonLines(out_.str());
    ASSERT_EQ(lines.size(), 60u);
    const std::string keywords[] = {"品牌", "竞品 评价", "seo"};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        // Each keyword gives 20 rows over pages 1 and 2. For i = 25, inKeyword is 5, so the
        // keyword is the second one, n is 6, the page is 1 and the link is Target("1-6").
        const std::size_t inKeyword = i % 20;
        EXPECT_EQ(lines[i].value("keyword").toString().toStdString(), keywords[i / 20]);
        EXPECT_EQ(lines[i].value("n").toInt(), static_cast<int>(inKeyword + 1));  // counts per keyword
        EXPECT_EQ(lines[i].value("page").toInt(), static_cast<int>(inKeyword / 10 + 1));
        EXPECT_EQ(lines[i].value("link").toString().toStdString(),
                  FakeSearchService::Target(std::to_string(inKeyword / 10 + 1) + "-" +
                                            std::to_string(inKeyword % 10 + 1)));
    }
    // The keyword field comes right after n and before the title.
    EXPECT_TRUE(out_.str().starts_with("{\"n\":1,\"keyword\":\"品牌\",\"title\":\"结果 1-1\",\"link\":"));
}

TEST_F(KeywordListRun, TheCsvGainsAKeywordColumnAfterTheNumber) {
    // Without --pages or --output, only page 1 of each keyword is read and the CSV goes to
    // standard output, so the expected bytes are the 30 rows built below with the same writer.
    EXPECT_EQ(Run({"--keywords-file", keywords_.string()}), kExitDone);
    const std::string_view header[] = {"序号", "关键词", "标题", "链接"};
    search::ResultCsv csv(header);
    for (const std::string keyword : {"品牌", "竞品 评价", "seo"}) {
        for (int i = 1; i <= 10; ++i) {
            const std::string id = "1-" + std::to_string(i);
            const std::string number = std::to_string(i);
            const std::string title = "结果 " + id;
            const std::string link = FakeSearchService::Target(id);
            const std::string_view cells[] = {number, keyword, title, link};
            csv.AppendCells(cells);
        }
    }
    EXPECT_EQ(out_.str(), csv.Bytes());
}

// Between keywords lies the pause between pages: a stop during it ends the list, the rows so far
// written.
TEST_F(KeywordListRun, AStopInThePauseBetweenKeywordsEndsTheList) {
    // With the default single page per keyword, the only wait is the pause between the first and
    // second keyword, and the SIGINT sent there gives status 130.
    stop_.OnEachWait([this](int) { stop_.Send(SIGINT); });
    EXPECT_EQ(Run({"--keywords-file", keywords_.string(), "--json"}), 130);
    EXPECT_EQ(WdsSearched(service_), (std::vector<std::string>{"品牌"}));
    ASSERT_EQ(stop_.Waits().size(), 1u);
    EXPECT_GE(stop_.Waits()[0], search::kDefaultPause.MinMilliseconds);
    EXPECT_LE(stop_.Waits()[0], search::kDefaultPause.MaxMilliseconds);
    EXPECT_EQ(JsonLines(out_.str()).size(), 10u);
}

TEST_F(KeywordListRun, AVerificationEndsTheListAndAFailedPageGoesOn) {
    {
        // Page 2 of the first keyword is a verification, so the list ends there with page 1's
        // rows, and the later keywords are never searched.
        FakeSearchService service;
        service.SetPageKind(2, PageKind::VerificationTitle);
        EXPECT_EQ(Run({"--keywords-file", keywords_.string(), "--pages", "1-3", "--json"}),
                  kExitVerification);
        EXPECT_EQ(WdsSearched(service), (std::vector<std::string>{"品牌", "品牌"}));
        EXPECT_EQ(JsonLines(out_.str()).size(), 10u);  // the rows so far
    }
    {
        FakeSearchService service;
        // A failed page 2 costs only its own rows: all nine pages are still asked and the six good
        // ones give 60 rows, but the status becomes kExitFailed.
        service.SetPageKind(2, PageKind::Failure);
        EXPECT_EQ(Run({"--keywords-file", keywords_.string(), "--pages", "1-3", "--json"}), kExitFailed);
        EXPECT_EQ(service.PagesAsked(), (std::vector<int>{1, 2, 3, 1, 2, 3, 1, 2, 3}));
        EXPECT_EQ(JsonLines(out_.str()).size(), 60u);
    }
}

TEST_F(KeywordListRun, AFileThatCannotBeUsedIsRefusedBeforeAnyRequest) {
    struct Case {
        std::string bytes;  // none: no file at all
        std::string reason;
    } cases[] = {
        {"", "it holds no keyword"},
        {"品牌\n\xC6\xB7\xC5\xC6\n", "line 2 is not UTF-8"},
        {"-", "there is no such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        const fs::path file = folder_.Path() / "list.txt";
        // The file is removed first so that one written for an earlier case cannot stand in for
        // the missing file.
        fs::remove(file);
        if (c.bytes != "-") {
            std::ofstream(file, std::ios::binary) << c.bytes;
        }
        EXPECT_EQ(Run({"--keywords-file", file.string(), "--output", (folder_.Path() / "out.csv").string()}),
                  kExitBadArguments);
        EXPECT_EQ(err_.str(),
                  "search-collector: cannot use the keywords file " + file.string() + ": " + c.reason + "\n");
        // The refusal comes before any output file is created.
        EXPECT_FALSE(fs::exists(folder_.Path() / "out.csv"));
    }
    EXPECT_TRUE(service_.ServiceRequests().empty());
}

}  // namespace
}  // namespace app
