// One result page against the loopback search service: extraction, blacklist, rows, link
// resolution, status texts, and the page's event-processing points.
#include "search/harvest_page.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <optional>

#include <curl/curl.h>

#include "platform/http_connect_to.h"
#include "platform/http_trusted_test_ca.h"
#include "search/extraction_stretches.h"
#include "search/request_profile.h"
#include "search/search_run.h"
#include "search/service_request.h"
#include "tests/support/fake_search_service.h"
#include "tests/support/fake_window.h"
#include "tests/support/file_bytes.h"
#include "tests/support/program_text.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/temporary_folder_setting.h"
#include "tests/support/test_certificates.h"

namespace search {
using testsupport::FakeResult;
using testsupport::FakeSearchService;
using testsupport::FakeWindow;
using testsupport::Gb;
using testsupport::Reply;
using testsupport::ReplyMode;

namespace {

// Every test gets its own service_, window_ and session_, and the session carries cookies from one
// Harvest call to the next within a test. RunResultCount lives outside the fixture, so SetUp
// zeroes it; tests that harvest into several fresh windows zero it again before each.
class HarvestPageTest : public ::testing::Test {
protected:
    void SetUp() override { RunResultCount = 0; }

    // Harvests one page of the query kw into the fixture's window with the fixture's session; the
    // last argument, empty here, is the filter that QueryAndFilterReachTheServiceAsTyped shows
    // arriving as gpc.
    PageOutcome Harvest(std::int64_t page = 1, std::vector<std::string> keywords = {}) {
        return HarvestPage(window_, session_, page, "kw", keywords, "");
    }

    // Ten results on page 1, with titles given in UTF-8 and the default redirect links.
    void ServeTitles(const std::vector<std::string>& titles) {
        // The lambda ignores the page number, so every page serves the same list, one result per
        // title, the i-th with redirect id r(i+1): three titles give r1, r2 and r3.
        service_.SetResults([titles](int) {
            std::vector<FakeResult> results;
            for (std::size_t i = 0; i < titles.size(); ++i) {
                results.push_back({titles[i], FakeSearchService::RedirectLink("r" + std::to_string(i + 1))});
            }
            return results;
        });
    }

    FakeSearchService service_;
    FakeWindow window_;
    search::ServiceSession session_;
};

// Without ServeTitles, page 1 holds the service's ten results, titled 结果 1-1 to 结果 1-10. Each kept
// redirect link costs one request, so ten rows mean ten link requests. The status first gives the
// results read from this page, then the rows now in the list.
TEST_F(HarvestPageTest, KeptResultsBecomeNumberedRowsWithResolvedLinks) {
    EXPECT_EQ(Harvest(), PageOutcome::Harvested);
    ASSERT_EQ(window_.RowCount(), 10);
    for (int i = 0; i < 10; ++i) {
        const std::string id = "1-" + std::to_string(i + 1);
        EXPECT_EQ(window_.Cell(i, ResultColumn::Number), std::to_string(i + 1));
        EXPECT_EQ(window_.Cell(i, ResultColumn::Title), Gb("结果 " + id));
        EXPECT_EQ(window_.Cell(i, ResultColumn::Link), FakeSearchService::Target(id));
    }
    EXPECT_EQ(service_.LinkRequestCount(), 10);
    EXPECT_EQ(RunResultCount, 10);
    EXPECT_EQ(window_.StatusText(), Gb("本次获取到10个结果，以上共计10个结果!"));
}

// Three titles hold a keyword: all ten results count toward RunResultCount, but only seven rows
// are added, numbered 1 to 7 with no gap where a result was dropped, and only those seven links
// are requested.
TEST_F(HarvestPageTest, DroppedResultsCountAsResultsButAddNoRows) {
    ServeTitles({"好文一", "垃圾广告", "好文二", "虚假消息", "好文三", "好文四", "假冒产品", "好文五",
                 "好文六", "好文七"});
    Harvest(1, {Gb("垃圾"), Gb("虚假"), Gb("假冒")});
    EXPECT_EQ(RunResultCount, 10);
    ASSERT_EQ(window_.RowCount(), 7);
    EXPECT_EQ(window_.Cell(1, ResultColumn::Title), Gb("好文二"));
    EXPECT_EQ(window_.Cell(6, ResultColumn::Number), "7");
    EXPECT_EQ(window_.StatusText(), Gb("本次获取到10个结果，以上共计7个结果!"));
    EXPECT_EQ(service_.LinkRequestCount(), 7);
}

// The cases show a case-sensitive substring test on the shown title: abc drops abc and keeps ABC,
// CR and LF are each shown as a space, and the raw two-byte keyword finds no title.
TEST_F(HarvestPageTest, TheBlacklistRulesDecideWhichTitlesStay) {
    const std::vector<std::string> titles = {"abc", "ABC", "", "啊啊", "line\r\nbreak", "plain"};
    // A line break in a title is shown, and tested, as a space: a keyword that holds a line break
    // finds no title.
    struct Case {
        std::vector<std::string> keywords;  // UTF-8
        std::vector<std::string> kept;      // titles as shown, UTF-8
    } cases[] = {
        {{}, {"abc", "ABC", "", "啊啊", "line  break", "plain"}},
        {{"abc"}, {"ABC", "", "啊啊", "line  break", "plain"}},
        {{"", "abc"}, {""}},  // the empty keyword drops every non-empty title
        {{"\xA1\xB0"}, {"abc", "ABC", "", "啊啊", "line  break", "plain"}},  // across two characters
        {{"line\r\nbreak"}, {"abc", "ABC", "", "啊啊", "line  break", "plain"}},
        {{"line  break"}, {"abc", "ABC", "", "啊啊", "plain"}},
    };
    for (const auto& c : cases) {
        ServeTitles(titles);
        // A fresh window per case, so the kept list holds this case's rows only; the session is
        // shared.
        FakeWindow window;
        std::vector<std::string> keywords;
        for (const std::string& keyword : c.keywords) {
            // The raw byte keyword is passed as it stands; every other keyword goes through Gb,
            // the form keywords take in every test.
            keywords.push_back(keyword == "\xA1\xB0" ? keyword : Gb(keyword));
        }
        HarvestPage(window, session_, 1, "kw", keywords, "");
        std::vector<std::string> kept;
        for (const auto& row : window.Rows()) {
            // Column 1 holds the title; it is turned back into UTF-8 to compare with the case.
            kept.push_back(testsupport::Utf8(row[1]));
        }
        // The keyword count names the failing case.
        EXPECT_EQ(kept, c.kept) << c.keywords.size();
    }
}

// The window's log keeps its calls in order: the row is appended with its number, its title set,
// and only then the link cell, once the link request has an answer.
TEST_F(HarvestPageTest, ARowShowsNumberAndTitleBeforeItsLinkIsResolved) {
    ServeTitles({"only"});
    Harvest();
    std::vector<std::string> rowCalls;
    for (const std::string& call : window_.Log()) {
        if (call.starts_with("AppendRow") || call.starts_with("SetCell")) {
            rowCalls.push_back(call);
        }
    }
    EXPECT_EQ(rowCalls, (std::vector<std::string>{"AppendRow(1)", "SetCell(0,1,only)",
                                                  "SetCell(0,2," + FakeSearchService::Target("r1") + ")"}));
}

// A JSON-escaped quote or backslash belongs to the title or link; the result is counted and listed.
TEST_F(HarvestPageTest, AQuoteOrBackslashInATitleOrLinkKeepsItsResult) {
    using Shape = FakeSearchService::PageShape;
    // Quotes in both title and link, then backslashes, one of them ending the title, then a plain
    // result after them, which must still be read and numbered.
    const std::vector<FakeResult> results = {
        {"他说\"你好\"世界", "https://example.org/q?a=\"x\""},
        {"C:\\dir\\", "https://example.org/b\\c"},
        {"fine", "https://example.org/fine"},
    };
    // Each of the five shapes must undo its own escaping to the same texts.
    for (Shape shape : {Shape::PlainCharacters, Shape::UnicodeEscapes, Shape::CharacterReferences,
                        Shape::EmbeddedData, Shape::ResultCards}) {
        SCOPED_TRACE(static_cast<int>(shape));
        service_.SetPageShape(shape);
        service_.SetResults([results](int) { return results; });
        FakeWindow window;
        // Zeroed per shape, since SetUp runs once for the whole loop.
        RunResultCount = 0;
        EXPECT_EQ(HarvestPage(window, session_, 1, "kw", {}, ""), PageOutcome::Harvested);
        EXPECT_EQ(RunResultCount, 3);
        ASSERT_EQ(window.RowCount(), 3);
        EXPECT_EQ(window.Cell(0, ResultColumn::Title), Gb("他说\"你好\"世界"));
        EXPECT_EQ(window.Cell(0, ResultColumn::Link), "https://example.org/q?a=\"x\"");
        EXPECT_EQ(window.Cell(1, ResultColumn::Title), "C:\\dir\\");
        EXPECT_EQ(window.Cell(1, ResultColumn::Link), "https://example.org/b\\c");
        EXPECT_EQ(window.Cell(2, ResultColumn::Title), "fine");
    }
}

// The shapes in which real pages write titles and links: the rows, the blacklist and the links all
// work on the readable texts, whatever the shape.
TEST_F(HarvestPageTest, EveryPageShapeGivesReadableTitlesAndWorkingLinks) {
    using Shape = FakeSearchService::PageShape;
    // The first redirect id holds an ampersand, the second title holds the keyword 垃圾, the third
    // holds characters that HTML and JSON escape, and the fourth is a direct link with its own
    // ampersand and slash.
    const std::vector<FakeResult> results = {
        {"31省区市新增确诊病例", FakeSearchService::RedirectLink("a&b=1")},
        {"含垃圾广告的标题", FakeSearchService::RedirectLink("dropped")},
        {"AT&T <新> 'x' 😀 a/b", FakeSearchService::RedirectLink("r3")},
        {"直达", "https://example.org/s?a=1&b=2/c"},
    };
    struct Case {
        Shape shape;
        std::string pageHolds;  // UTF-8: how the first title stands on the page
    } cases[] = {
        {Shape::PlainCharacters, "31省区市新增确诊病例"},
        {Shape::UnicodeEscapes, "31\\u7701\\u533a\\u5e02\\u65b0\\u589e"},
        {Shape::CharacterReferences, "AT&amp;T &lt;新&gt; &#39;x&#39;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.shape));
        // Checks that the served page really holds the case's text in this shape's form, so a
        // shape that came out as plain characters would fail here instead of passing unnoticed.
        ASSERT_NE(FakeSearchService::ResultPage(results, c.shape).find(c.pageHolds), std::string::npos);
        service_.SetPageShape(c.shape);
        service_.SetResults([results](int) { return results; });
        // service_ counts across the loop, so only this case's link requests are taken.
        const int linkRequestsBefore = service_.LinkRequestCount();
        FakeWindow window;
        RunResultCount = 0;
        HarvestPage(window, session_, 1, "kw", {Gb("垃圾")}, "");
        EXPECT_EQ(RunResultCount, 4);
        ASSERT_EQ(window.RowCount(), 3);
        EXPECT_EQ(window.Cell(0, ResultColumn::Title), Gb("31省区市新增确诊病例"));
        EXPECT_EQ(window.Cell(0, ResultColumn::Link), FakeSearchService::Target("a&b=1"));
        EXPECT_EQ(window.Cell(1, ResultColumn::Title), Gb("AT&T <新> 'x' 😀 a/b"));
        EXPECT_EQ(window.Cell(1, ResultColumn::Link), FakeSearchService::Target("r3"));
        EXPECT_EQ(window.Cell(2, ResultColumn::Title), Gb("直达"));
        EXPECT_EQ(window.Cell(2, ResultColumn::Link), "https://example.org/s?a=1&b=2/c");
        // Two: the first and third links. The dropped result's link is never resolved and the
        // direct link needs no request.
        EXPECT_EQ(service_.LinkRequestCount() - linkRequestsBefore, 2);
    }
}

// Newer pages write every result twice in their page data, with the service's word and highlight
// marks in the titles and the real addresses as links.
TEST_F(HarvestPageTest, ANewerPageGivesEachResultOnceWithACleanTitleAndItsRealLink) {
    // Real addresses only, so nothing needs resolving; the second title holds the keyword.
    const std::vector<FakeResult> results = {
        {"31省区市 新增确诊病例", "https://news.example.org/a/2026?x=1&y=2"},
        {"广告 含垃圾的标题", "https://spam.example/"},
        {"AT&T 财报 发布 😀", "https://www.example.com/at%26t/"},
        {"结果", "https://example.org/"},
    };
    const std::string page =
        FakeSearchService::ResultPage(results, FakeSearchService::PageShape::EmbeddedData);
    // Pins the page form: escaped titles with control marks among the words, the address with
    // escaped slashes in the data, the same address in a mu attribute with &amp;, and a redirect
    // anchor, which the harvest must not follow.
    for (std::string_view held : {"\\u0002\\u5e7f\\u544a\\u0003 \\u542b\\u0001\\u5783\\u0001\\u573e",
                                  "\"url\":\"https:\\/\\/news.example.org\\/a\\/2026?x=1&y=2\"",
                                  "mu=\"https://news.example.org/a/2026?x=1&amp;y=2\"",
                                  "<a href=\"http://www.baidu.com/link?url=e1\""}) {
        EXPECT_NE(page.find(held), std::string::npos) << held;
    }
    service_.SetPageShape(FakeSearchService::PageShape::EmbeddedData);
    service_.SetResults([results](int) { return results; });

    // Four results although the page writes each twice; the second is dropped by the keyword
    // despite the marks among its words on the page.
    EXPECT_EQ(Harvest(1, {Gb("垃圾")}), PageOutcome::Harvested);
    EXPECT_EQ(RunResultCount, 4);
    ASSERT_EQ(window_.RowCount(), 3);
    EXPECT_EQ(window_.Cell(0, ResultColumn::Title), Gb("31省区市 新增确诊病例"));
    EXPECT_EQ(window_.Cell(0, ResultColumn::Link), "https://news.example.org/a/2026?x=1&y=2");
    EXPECT_EQ(window_.Cell(1, ResultColumn::Title), Gb("AT&T 财报 发布 😀"));
    EXPECT_EQ(window_.Cell(1, ResultColumn::Link), "https://www.example.com/at%26t/");
    EXPECT_EQ(window_.Cell(2, ResultColumn::Number), "3");
    EXPECT_EQ(window_.Cell(2, ResultColumn::Title), Gb("结果"));
    // No link request: the addresses in the page data are stored as they are.
    EXPECT_EQ(service_.LinkRequestCount(), 0);
    EXPECT_EQ(window_.StatusText(), Gb("本次获取到4个结果，以上共计3个结果!"));
}

// Six results on three links. A result counts and is listed only the first time its link appears
// on the page, whether that first one was kept or dropped: first, second and the first 垃圾 result
// give 3. The sixth writes the second link with escaped slashes and is still a repeat.
TEST_F(HarvestPageTest, AResultWhoseLinkCameBeforeOnThePageIsLeftOutAndNotCounted) {
    service_.SetResults([](int) {
        return std::vector<FakeResult>{
            {"first", FakeSearchService::RedirectLink("a")},
            {"second", FakeSearchService::RedirectLink("b")},
            {"first again, other words", FakeSearchService::RedirectLink("a")},
            {"垃圾 dropped", FakeSearchService::RedirectLink("c")},
            {"垃圾 dropped again", FakeSearchService::RedirectLink("c")},
            {"same link written another way", "http:\\/\\/www.baidu.com\\/link?url=b"},
        };
    });
    Harvest(1, {Gb("垃圾")});
    EXPECT_EQ(RunResultCount, 3);  // the dropped result counts, once
    // Only first and second are listed, so only their two links are requested.
    ASSERT_EQ(window_.RowCount(), 2);
    EXPECT_EQ(window_.Cell(0, ResultColumn::Title), "first");
    EXPECT_EQ(window_.Cell(1, ResultColumn::Title), "second");
    EXPECT_EQ(service_.LinkRequestCount(), 2);
    EXPECT_EQ(window_.StatusText(), Gb("本次获取到3个结果，以上共计2个结果!"));
    // The next page is a page of its own: its results are listed even where their links repeat.
    Harvest(2, {Gb("垃圾")});
    // Page 2 serves the same six: 3 more counted, 3 + 3 = 6, and 2 more rows, 2 + 2 = 4.
    EXPECT_EQ(RunResultCount, 6);
    EXPECT_EQ(window_.RowCount(), 4);
}

// The character-reference shape writes each quote as a backslash before &quot;, as the assertion
// checks, so both layers must be undone.
TEST_F(HarvestPageTest, QuotesWrittenAsReferencesInsideEscapesMakeAReadableTitle) {
    service_.SetPageShape(FakeSearchService::PageShape::CharacterReferences);
    const std::vector<FakeResult> results = {{"say \"hi\" to AT&T", "http://example.org/?q=\"x\"&y=1"}};
    ASSERT_NE(FakeSearchService::ResultPage(results, FakeSearchService::PageShape::CharacterReferences)
                  .find("say \\&quot;hi\\&quot; to AT&amp;T"),
              std::string::npos);
    service_.SetResults([results](int) { return results; });
    // A plain ASCII keyword with quotes, so it matches only the fully decoded title and the one
    // result is dropped.
    Harvest(1, {"\"hi\""});
    EXPECT_EQ(window_.RowCount(), 0);  // the decoded title holds the keyword
    // The same page again without keywords: now its one result is listed.
    Harvest();
    ASSERT_EQ(window_.RowCount(), 1);
    EXPECT_EQ(window_.Cell(0, ResultColumn::Title), "say \"hi\" to AT&T");
    EXPECT_EQ(window_.Cell(0, ResultColumn::Link), "http://example.org/?q=\"x\"&y=1");
}

TEST_F(HarvestPageTest, BrokenEscapesInATitleAreShownAsTheyStand) {
    service_.SetResults([](int) {
        return std::vector<FakeResult>{
            {"lone \\ backslash", FakeSearchService::RedirectLink("a")},
            {"broken \\u12 escape", FakeSearchService::RedirectLink("b")},
            {"unknown &foo; and &#xZZ; at the end \\", FakeSearchService::RedirectLink("c")},
        };
    });
    Harvest();
    ASSERT_EQ(window_.RowCount(), 3);
    EXPECT_EQ(window_.Cell(0, ResultColumn::Title), "lone \\ backslash");
    EXPECT_EQ(window_.Cell(1, ResultColumn::Title), "broken \\u12 escape");
    EXPECT_EQ(window_.Cell(2, ResultColumn::Title), "unknown &foo; and &#xZZ; at the end \\");
    EXPECT_EQ(window_.Cell(2, ResultColumn::Link), FakeSearchService::Target("c"));
}

// Another path on the service's host, or the redirect path whose query stops before its '=' sign,
// is a direct link: stored as given, with no request.
TEST_F(HarvestPageTest, ADirectLinkIsStoredUnchangedWithoutARequest) {
    service_.SetResults([](int) {
        return std::vector<FakeResult>{
            {"direct", "https://example.org/a?b=1"},
            {"other host", "http://www.baidu.com/other?url=x"},
            {"short", "http://www.baidu.com/link?url"},
        };
    });
    Harvest();
    ASSERT_EQ(window_.RowCount(), 3);
    EXPECT_EQ(window_.Cell(0, ResultColumn::Link), "https://example.org/a?b=1");
    EXPECT_EQ(window_.Cell(1, ResultColumn::Link), "http://www.baidu.com/other?url=x");
    EXPECT_EQ(window_.Cell(2, ResultColumn::Link), "http://www.baidu.com/link?url");
    EXPECT_EQ(service_.LinkRequestCount(), 0);
}

// Only a link whose first 30 bytes are the redirect prefix is resolved: one byte short or one byte
// off, the page is the only request the service sees, whatever its path.
TEST_F(HarvestPageTest, ALinkShortOfTheWholeRedirectPrefixMakesNoRequestAtAll) {
    // Each link differs from the prefix within its first 30 bytes: one byte short, a byte added or
    // changed where '=' belongs, the name in capitals, or the bare path. All are stored as they
    // stand.
    const std::vector<std::string> links = {
        "http://www.baidu.com/link?url",    "http://www.baidu.com/link?ur",
        "http://www.baidu.com/link?urlx=1", "http://www.baidu.com/link?url+1",
        "http://www.baidu.com/link?URL=1",  "http://www.baidu.com/link"};
    service_.SetResults([links](int) {
        std::vector<FakeResult> results;
        for (const std::string& link : links) {
            results.push_back({"direct", link});
        }
        return results;
    });
    Harvest();
    ASSERT_EQ(window_.RowCount(), static_cast<int>(links.size()));
    for (std::size_t i = 0; i < links.size(); ++i) {
        EXPECT_EQ(window_.Cell(static_cast<int>(i), ResultColumn::Link), links[i]);
    }
    // Every request the service got, over either scheme: the home visit and the page, nothing more.
    std::vector<std::string> targets;
    // Requests() holds every request over either scheme, so a link request over http or https
    // would show up here.
    for (const auto& request : service_.Requests()) {
        targets.push_back(request.Target);
    }
    ASSERT_EQ(targets.size(), 2u) << targets.back();
    EXPECT_EQ(targets[0], "/");
    EXPECT_TRUE(targets[1].starts_with("/s?"));
}

TEST_F(HarvestPageTest, ARedirectLinkResolvesByLocationScriptOrMetaRefreshAndIsKeptWhenItCannot) {
    // Builds a 200 text/html answer around the given body.
    auto page = [](std::string body) {
        Reply reply;
        reply.Headers = {{"Content-Type", "text/html"}};
        reply.Body = std::move(body);
        return reply;
    };
    // Answers that name no usable target: a page without one and a connection closed at once; then
    // a Location header on a 200 answer, and a 404.
    Reply noLocation = page("<html>nothing here</html>");
    Reply closed;
    closed.Mode = ReplyMode::CloseAtOnce;
    Reply locationOn200 = page("");
    locationOn200.Headers.push_back({"Location", "http://on200.example/"});
    Reply notFound = page("");
    notFound.Status = 404;
    notFound.Reason = "Not Found";

    // cell is the link column's expected text: the target when one is found, with escaped slashes
    // undone, &amp; decoded, meta attributes in either order and case, and a Location header taken
    // even on a 200; otherwise the redirect link itself, as for the relative target, the empty
    // page, the closed connection and the 404.
    struct Case {
        std::string id;
        Reply reply;
        std::string cell;
    } cases[] = {
        {"script", page("<script>window.location.replace(\"http:\\/\\/script.example\\/a?b=1\")</script>"),
         "http://script.example/a?b=1"},
        {"meta",
         page("<noscript><META http-equiv=\"refresh\" content=\"0;URL='http://meta.example/p?a=1&amp;b=2'\">"
              "</noscript>"),
         "http://meta.example/p?a=1&b=2"},
        {"metaswapped", page("<meta content=\"0; url=https://swapped.example/\" http-equiv=\"Refresh\">"),
         "https://swapped.example/"},
        {"relative", page("<script>location.replace(\"/relative\")</script>"),
         FakeSearchService::RedirectLink("relative")},
        {"nolocation", noLocation, FakeSearchService::RedirectLink("nolocation")},
        {"closed", closed, FakeSearchService::RedirectLink("closed")},
        {"on200", locationOn200, "http://on200.example/"},
        {"notfound", notFound, FakeSearchService::RedirectLink("notfound")},
    };
    std::vector<FakeResult> results;
    for (const auto& c : cases) {
        // Each answer is keyed by its case id and each result uses that id as its redirect id, so
        // row i belongs to case i.
        service_.SetLinkReply(c.id, c.reply);
        results.push_back({c.id, FakeSearchService::RedirectLink(c.id)});
    }
    service_.SetResults([results](int) { return results; });
    Harvest();
    ASSERT_EQ(window_.RowCount(), static_cast<int>(std::size(cases)));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(window_.Cell(static_cast<int>(i), ResultColumn::Link), cases[i].cell) << cases[i].id;
    }
}

// The lines after Host a desktop browser sends, in its order, when it goes to the service's home
// page typed in (homeVisit) or to a page reached from one of the service's pages.
std::vector<std::string> BrowserLines(bool homeVisit) {
    // Host is left out, since the tests check it on its own as the first header line. Within this
    // list only Sec-Fetch-Site differs: none for the typed-in home visit, same-origin otherwise.
    std::vector<std::string> lines = {
        "Connection: keep-alive",
        R"(sec-ch-ua: "Google Chrome";v="143", "Chromium";v="143", "Not A(Brand";v="24")",
        "sec-ch-ua-mobile: ?0",
        R"(sec-ch-ua-platform: "Windows")",
        "Upgrade-Insecure-Requests: 1",
        "User-Agent: Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
        "Chrome/143.0.0.0 Safari/537.36",
        "Accept: text/html,application/xhtml+xml,application/xml;q=0.9,image/avif,image/webp,image/apng,*/*;"
        "q=0.8,application/signed-exchange;v=b3;q=0.7",
        homeVisit ? "Sec-Fetch-Site: none" : "Sec-Fetch-Site: same-origin",
        "Sec-Fetch-Mode: navigate",
        "Sec-Fetch-User: ?1",
        "Sec-Fetch-Dest: document",
    };
    // Requests made from the service's pages carry a Referer of its home page; the home visit has
    // none.
    if (!homeVisit) {
        lines.push_back("Referer: https://www.baidu.com/");
    }
    // Only what this build decodes; with zlib, brotli and zstd that is "gzip, deflate, br, zstd".
    if (!search::AcceptedEncodings().empty()) {
        // The line is built from the harvest's own AcceptedEncodings, so the expected lines follow
        // whatever this build decodes.
        lines.push_back("Accept-Encoding: " + search::AcceptedEncodings());
    }
    // The language line always closes the list, after the optional encoding line.
    lines.push_back("Accept-Language: zh-CN,zh;q=0.9");
    return lines;
}

TEST(BrowserProfile, AcceptsEveryEncodingOfABuildWithZlibBrotliAndZstd) {
    // The exact list is checked only when libcurl reports all three decoders; with fewer the test
    // is skipped, not failed.
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    const int all = CURL_VERSION_LIBZ | CURL_VERSION_BROTLI | CURL_VERSION_ZSTD;
    if ((info->features & all) != all) {
        GTEST_SKIP() << "this libcurl decodes fewer encodings";
    }
    EXPECT_EQ(search::AcceptedEncodings(), "gzip, deflate, br, zstd");
}

TEST_F(HarvestPageTest, TheResolveRequestCarriesTheProfileAndTheCookiesAndDoesNotFollow) {
    // One result, so exactly one link request. It must carry the page's browser lines plus a
    // Cookie line: the home visit's cookies, then the BDSVRTM value page 1 set.
    ServeTitles({"one"});
    Harvest();
    std::vector<testsupport::ServiceRequest> links;
    for (const auto& request : service_.ServiceRequests()) {
        if (request.Request.Target.starts_with("/link?url=")) {
            links.push_back(request);
        }
    }
    ASSERT_EQ(links.size(), 1u);
    // Written http:// on the page, asked for over https as a browser that knows the service does.
    EXPECT_EQ(links[0].Scheme, "https");
    EXPECT_EQ(links[0].Request.Method, "GET");
    std::vector<std::string> lines = BrowserLines(false);
    lines.push_back("Cookie: " + FakeSearchService::HomeCookies() + "; BDSVRTM=1");
    // begin() + 1 skips the Host line, which BrowserLines leaves out.
    EXPECT_EQ(std::vector<std::string>(links[0].Request.HeaderLines.begin() + 1,
                                       links[0].Request.HeaderLines.end()),
              lines);
    // The 302 target was not fetched.
    for (const auto& request : service_.Requests()) {
        EXPECT_EQ(request.Target.find("target.example"), std::string::npos);
    }
}

// What the service sees: a browser that visits the home page first, over https, and sends back the
// cookies it was given with every later request.
TEST_F(HarvestPageTest, TheHomeVisitComesFirstAndItsCookiesGoWithEveryLaterRequest) {
    // Two pages of two results make seven requests: one home visit, then per page its search
    // request and two link requests. pn is ten times the page less one, so page 1 sends pn=0 and
    // page 2 pn=10; page 2 makes no second home visit.
    ServeTitles({"one", "two"});
    Harvest(1);
    Harvest(2);
    // No default line of the web engine's (its Cache-Control, its Accept-Encoding) is added.
    const std::vector<std::string> homeLines = BrowserLines(true);
    const std::vector<std::string> pageLines = BrowserLines(false);
    const std::string home = FakeSearchService::HomeCookies();
    // In the order they were first set, as a browser sends them.
    const std::string afterPage1 = home + "; BDSVRTM=1";
    // Page 2's BDSVRTM value keeps the place the first one had, behind the home cookies.
    const std::string afterPage2 = home + "; BDSVRTM=2";
    struct Expected {
        std::string scheme;
        std::string target;
        std::string cookies;  // empty: no Cookie line
        // A reference: each entry binds to homeLines or pageLines, which outlive the array.
        const std::vector<std::string>& lines;
    } expected[] = {
        {"https", "/", "", homeLines},
        {"https", "/s?wd=kw&pn=0", home, pageLines},
        {"https", "/link?url=r1", afterPage1, pageLines},
        {"https", "/link?url=r2", afterPage1, pageLines},
        {"https", "/s?wd=kw&pn=10", afterPage1, pageLines},
        {"https", "/link?url=r1", afterPage2, pageLines},
        {"https", "/link?url=r2", afterPage2, pageLines},
    };
    const std::vector<testsupport::ServiceRequest> requests = service_.ServiceRequests();
    ASSERT_EQ(requests.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const testsupport::RecordedRequest& request = requests[i].Request;
        EXPECT_EQ(requests[i].Scheme, expected[i].scheme);
        EXPECT_EQ(request.Target, expected[i].target);
        ASSERT_FALSE(request.HeaderLines.empty());
        EXPECT_EQ(request.HeaderLines[0], "Host: www.baidu.com");
        std::vector<std::string> lines = expected[i].lines;
        if (!expected[i].cookies.empty()) {
            lines.push_back("Cookie: " + expected[i].cookies);
        }
        EXPECT_EQ(std::vector<std::string>(request.HeaderLines.begin() + 1, request.HeaderLines.end()),
                  lines);
    }
    // The session's store ends holding the cookies of the last request, with page 2's value.
    EXPECT_EQ(session_.CookieStore().CookieHeaderFor("https://www.baidu.com/"), afterPage2);
}

TEST_F(HarvestPageTest, AHomeVisitThatGotNoAnswerIsMadeAgainBeforeTheNextPage) {
    // Empty pages: only the requests and their cookies matter here.
    ServeTitles({});
    // The first home visit gets no answer, so page 1 is fetched without cookies; the visit is made
    // again before page 2, by then carrying the BDSVRTM=1 page 1 set, and page 3 needs none.
    // Cookies set earlier come first, so BDSVRTM now leads the home cookies.
    service_.FailHomeVisits(1);
    for (int page = 1; page <= 3; ++page) {
        Harvest(page);
    }
    struct Expected {
        std::string target;
        std::string cookies;
    } expected[] = {
        {"/", ""},
        {"/s?wd=kw&pn=0", ""},
        {"/", "BDSVRTM=1"},
        {"/s?wd=kw&pn=10", "BDSVRTM=1; " + FakeSearchService::HomeCookies()},
        {"/s?wd=kw&pn=20", "BDSVRTM=2; " + FakeSearchService::HomeCookies()},
    };
    const auto requests = service_.Requests();
    ASSERT_EQ(requests.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(requests[i].Target, expected[i].target) << i;
        EXPECT_EQ(requests[i].Header("Cookie"), expected[i].cookies) << i;
    }
}

TEST_F(HarvestPageTest, AFailedPageSaysSoAndKeepsTheRowsAlreadyListed) {
    // A row listed before this page must survive its failure.
    window_.AppendRow("1");
    service_.SetPageKind(2, FakeSearchService::PageKind::Failure);
    EXPECT_EQ(Harvest(2), PageOutcome::RequestFailed);
    EXPECT_EQ(window_.RowCount(), 1);
    // The status names the page, then the engine's message in parentheses, then the total of rows
    // listed, here the one added by hand.
    const std::string status = window_.StatusText();
    EXPECT_TRUE(status.starts_with(Gb("第2页获取失败（"))) << testsupport::Utf8(status);
    EXPECT_NE(status.find("71"), std::string::npos) << testsupport::Utf8(status);  // the engine's message
    EXPECT_TRUE(status.ends_with(Gb("），以上共计1个结果!"))) << testsupport::Utf8(status);
}

// A server can put any text, links included, into its reason phrase: the status bar shows the
// status code only.
TEST(HarvestPageFailure, TheServersReasonPhraseNeverReachesTheStatusBar) {
    // A loopback server answering every request with 503 and a reason phrase that holds a link,
    // reached over TLS. This test has no fixture and builds its own window and session.
    testsupport::LoopbackServer server(
        [](const testsupport::RecordedRequest&) {
            Reply reply;
            reply.Status = 503;
            reply.Reason = "服务器维护中，请访问 http://evil.test/update.exe 下载新版客户端";
            reply.Body = "busy";
            return reply;
        },
        testsupport::LoopbackServer::Tls::On);
    // Routes the service's host on port 443 to the loopback port, and lets the test authority
    // verify the server, for this test's scope.
    const platform::http::testing::ScopedConnectTo route(
        {"www.baidu.com:443:127.0.0.1:" + std::to_string(server.Port())});
    const platform::http::testing::ScopedTrustedTestCa trust(testsupport::TestCaPem());
    // Zeroed by hand, since this test has no SetUp.
    RunResultCount = 0;
    FakeWindow window;
    window.AppendRow("1");
    search::ServiceSession session;
    EXPECT_EQ(HarvestPage(window, session, 1, "kw", {}, ""), PageOutcome::RequestFailed);
    // The status shows the status code where a failed page otherwise shows the engine's message.
    EXPECT_EQ(window.StatusText(), Gb("第1页获取失败（503），以上共计1个结果!"));
}

TEST_F(HarvestPageTest, TheVerificationPageHasItsOwnStatusText) {
    // Three forms of the check, each on page 3; the row listed before must stay.
    for (auto kind :
         {FakeSearchService::PageKind::VerificationRedirect, FakeSearchService::PageKind::VerificationTitle,
          FakeSearchService::PageKind::CaptchaRedirect}) {
        FakeWindow window;
        window.AppendRow("1");
        service_.SetPageKind(3, kind);
        EXPECT_EQ(HarvestPage(window, session_, 3, "kw", {}, ""), PageOutcome::VerificationAsked);
        EXPECT_EQ(window.RowCount(), 1);
        EXPECT_EQ(window.StatusText(),
                  Gb("第3页被百度要求安全验证，已停止获取，请稍后再试，以上共计1个结果!"));
    }
}

// The robot check in every form it takes: a redirect chain that passes the captcha site at any hop,
// whatever the page it lands on, or the page titled 百度安全验证. An address that merely names the
// captcha site is no check. After a check the next page visits the home page again first.
TEST_F(HarvestPageTest, EveryFormOfTheRobotCheckIsRecognised) {
    using Kind = FakeSearchService::PageKind;
    // A case gives either a kind of page or, with kind empty, a redirect target for that page.
    struct Case {
        std::string name;
        std::optional<Kind> kind;
        std::string redirect;
        PageOutcome outcome;
    } cases[] = {
        {"captcha chain landing on a login page", Kind::CaptchaRedirect, "", PageOutcome::VerificationAsked},
        {"older captcha page over http", Kind::VerificationRedirect, "", PageOutcome::VerificationAsked},
        {"verification page", Kind::VerificationTitle, "", PageOutcome::VerificationAsked},
        {"passing the captcha site to an ordinary page", std::nullopt,
         "https://wappass.baidu.com/hop?to=https%3A%2F%2Fwww.baidu.com%2Flanding",
         PageOutcome::VerificationAsked},
        {"an address that names the captcha site", std::nullopt,
         "https://www.baidu.com/landing?from=https%3A%2F%2Fwappass.baidu.com%2F&wappass.baidu.com",
         PageOutcome::NotAResultPage},
        {"a plain page", Kind::Results, "", PageOutcome::Harvested},
    };
    bool checked = true;  // the first page visits the home page anyway
    // page counts up with the cases, so each case has a page of its own.
    int page = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++page;
        if (c.kind) {
            service_.SetPageKind(page, *c.kind);
        } else {
            service_.SetPageRedirect(page, c.redirect);
        }
        // before marks where this harvest's requests start.
        const std::size_t before = service_.Requests().size();
        FakeWindow window;
        // The address that merely names the captcha host lands on a page that is neither results
        // nor a check, so it ends as NotAResultPage.
        EXPECT_EQ(HarvestPage(window, session_, page, "kw", {}, ""), c.outcome);
        const auto requests = service_.Requests();
        ASSERT_GT(requests.size(), before);
        // The first request of this harvest is the home visit exactly when the page before ended
        // in a check: true for the first page, then after each VerificationAsked.
        EXPECT_EQ(requests[before].Target == "/", checked);
        checked = c.outcome == PageOutcome::VerificationAsked;
        if (checked) {
            EXPECT_EQ(window.StatusText(),
                      Gb("第" + std::to_string(page) +
                         "页被百度要求安全验证，已停止获取，请稍后再试，以上共计0个结果!"));
        }
    }
}

TEST_F(HarvestPageTest, QueryAndFilterReachTheServiceAsTyped) {
    // Wd, as the service reads it, must equal the UTF-8 text of the query in full, so none of '#',
    // '&', '%', '+' or the spaces may cut or change it.
    const std::string query = Gb("C# & AT&T 100% C++ 中文 site:tieba.baidu.com");
    HarvestPage(window_, session_, 2, query, {}, "stf=1569913600,1570000000|stftype=1");
    auto searches = service_.Searches();
    ASSERT_EQ(searches.size(), 1u);
    EXPECT_EQ(searches[0].Wd, "C# & AT&T 100% C++ 中文 site:tieba.baidu.com");
    // Page 2 gives pn=10, and the filter arrives as gpc unchanged.
    EXPECT_EQ(searches[0].Pn, "10");
    EXPECT_EQ(searches[0].Gpc, "stf=1569913600,1570000000|stftype=1");
}

TEST_F(HarvestPageTest, RowNumbersFollowTheListWhenRowsAreDeletedMidPage) {
    // The hook runs at each event point; it deletes the first row once, when three rows are listed
    // and the first is still 结果 1-1.
    window_.OnEachProcessEvents([this](int) {
        if (window_.RowCount() == 3 && window_.Cell(0, ResultColumn::Title) == Gb("结果 1-1")) {
            window_.DeleteRow(0);
        }
    });
    Harvest();
    // A row's number is the row count when it is appended, plus one: after the deletion two rows
    // were left, so the next row is numbered 3.
    ASSERT_EQ(window_.RowCount(), 9);
    EXPECT_EQ(window_.Cell(0, ResultColumn::Title), Gb("结果 1-2"));
    EXPECT_EQ(window_.Cell(2, ResultColumn::Number), "3");  // appended when two rows were left
    EXPECT_EQ(window_.StatusText(), Gb("本次获取到10个结果，以上共计9个结果!"));
}

TEST_F(HarvestPageTest, EventsAreProcessedBeforeEachResultAndEachBlacklistTest) {
    ServeTitles({"a", "b", "c"});
    int duringResults = 0;
    // Points before the page is counted, such as during its request, leave RunResultCount at 0 and
    // are not counted here.
    window_.OnEachProcessEvents([&](int) {
        if (RunResultCount == 3) {
            ++duringResults;  // the page has been counted: these are the harvest's own points
        }
    });
    Harvest(1, {"x", "y"});
    // One point before each of three results, plus one per keyword test: 3 × (1 + 2) = 9.
    EXPECT_EQ(duringResults, 3 * (1 + 2));
}

// A title that holds the first of several keywords is still tested against the others: each test
// is an event-processing point, so the window answers while a long blacklist is checked.
TEST_F(HarvestPageTest, EveryKeywordIsTestedAfterAHitToo) {
    // The first and third titles hold x; only plain stays.
    ServeTitles({"x first", "plain", "y and x"});
    int duringResults = 0;
    window_.OnEachProcessEvents([&](int) {
        if (RunResultCount == 3) {
            ++duringResults;
        }
    });
    Harvest(1, {"x", "y", "z", "w"});
    // Four tests per title even after x hits: 3 × (1 + 4) = 15.
    EXPECT_EQ(duringResults, 3 * (1 + 4));
    ASSERT_EQ(window_.RowCount(), 1);
    EXPECT_EQ(window_.Cell(0, ResultColumn::Title), "plain");
}

TEST_F(HarvestPageTest, AClosedWindowStopsThePageAtItsNextEventPoint) {
    int seen = 0;
    // Closes the window at the first event point that finds two rows listed.
    window_.OnEachProcessEvents([&](int) {
        if (window_.RowCount() == 2 && ++seen == 1) {
            window_.Close();
        }
    });
    EXPECT_EQ(Harvest(), PageOutcome::WindowClosed);
    EXPECT_EQ(window_.RowCount(), 2);
    // The third result's link is never requested; the harvest stops at that point.
    EXPECT_EQ(service_.LinkRequestCount(), 2);
    // No status text is written for a closed window.
    EXPECT_TRUE(window_.StatusTexts().empty());
    // A closed window makes no further request.
    const std::size_t requests = service_.Requests().size();
    // Called again on the closed window, it returns at once.
    EXPECT_EQ(HarvestPage(window_, session_, 2, "kw", {}, ""), PageOutcome::WindowClosed);
    EXPECT_EQ(service_.Requests().size(), requests);
}

// A 200 answer with `body` under `contentType`.
Reply PageReply(std::string body, std::string contentType = "text/html; charset=utf-8") {
    // A caller may pass another Content-Type; the default names UTF-8.
    Reply reply;
    reply.Headers = {{"Content-Type", std::move(contentType)}};
    reply.Body = std::move(body);
    return reply;
}

// Two results in the pairs of an older page, after `head`.
std::string ResultsAfter(const std::string& head) {
    // Each result is a div whose data-tools attribute holds a title and url pair, titled 甲 and 乙.
    return head +
           "<body><div class=\"result c-container\" "
           "data-tools='{\"title\":\"甲\",\"url\":\"https://a.example/\"}'>"
           "</div><div class=\"result c-container\" "
           "data-tools='{\"title\":\"乙\",\"url\":\"https://b.example/\"}'>"
           "</div></body></html>";
}

// Every robot check as the service sends it, through the web engine: the page ends with the
// verification text, and the next page visits the home page first. Pages that merely mention the
// verification title give their rows.
TEST_F(HarvestPageTest, RobotChecksAreToldFromPagesThatMentionThem) {
    // The first seven cases are checks: a slider or timeout page under the ordinary title, a
    // script or meta refresh to the captcha host, and the verification title found through the
    // header's charset, a byte-order mark alone, or with no-break and full-width spaces around it.
    // The last two mention the title in a script, a comment or an SVG and still give rows.
    struct Case {
        std::string name;
        Reply reply;
        PageOutcome outcome;
    } cases[] = {
        {"slider dialog under a neutral title",
         PageReply("<!DOCTYPE html><html><head><meta "
                   "charset=\"utf-8\"><title>百度一下，你就知道</title></head><body>"
                   "<div class=\"passMod_dialog-body\"><p "
                   "class=\"passMod_slide-title\">请完成下方验证后继续操作</p>"
                   "<div class=\"passMod_spin-background\">拖动左侧滑块使图片为正</div></div></body></html>"),
         PageOutcome::VerificationAsked},
        {"timeout page under a neutral title",
         PageReply("<html><head><meta charset=\"utf-8\"><title>百度一下，你就知道</title></head><body><div "
                   "class=\"timeout\"><p>网络不给力，请稍后重试</p><a class=\"timeout-button\" "
                   "href=\"javascript:location.reload()\">重新加载</a></div></body></html>"),
         PageOutcome::VerificationAsked},
        {"script to the captcha site",
         PageReply(
             "<html><head><script>var u=\"https:\\/\\/wappass.baidu.com\\/static\\/captcha\\/tuxing.html?"
             "ak=1\";location.replace(\"https:\\/\\/wappass.baidu.com\\/static\\/captcha\\/"
             "tuxing.html?ak=1\")"
             "</script></head><body></body></html>"),
         PageOutcome::VerificationAsked},
        {"meta refresh to the captcha site, no path",
         PageReply(
             "<html><head><meta http-equiv=\"refresh\" content=\"0;url=https://wappass.baidu.com?ak=1&amp;"
             "backurl=https%3A%2F%2Fwww.baidu.com%2Fs\"></head></html>"),
         PageOutcome::VerificationAsked},
        {"verification title, charset only in the header",
         PageReply("<html><head><title>百度安全验证</title></head><body><div>请稍候</div></body></html>"),
         PageOutcome::VerificationAsked},
        {"verification title, only a byte-order mark",
         PageReply("\xEF\xBB\xBF<html><head><title>百度安全验证</title></head><body></body></html>",
                   "text/html"),
         PageOutcome::VerificationAsked},
        {"verification title between no-break and full-width spaces",
         PageReply(
             "<html><head><meta charset=\"utf-8\"><title>&nbsp;　百度安全验证　&nbsp;</title></head></html>"),
         PageOutcome::VerificationAsked},
        {"a result page whose script mentions the verification title before its own",
         PageReply(ResultsAfter(
             "<html><head><meta charset=\"utf-8\"><script>if(document.title==='百度安全验证')"
             "{report('<title>百度安全验证</title>');}</script><!-- <title>百度安全验证</title> -->"
             "<title>kw_百度搜索</title></head>")),
         PageOutcome::Harvested},
        {"a result page with the words in an SVG image",
         PageReply(
             ResultsAfter("<html><head><meta charset=\"utf-8\"><title>kw_百度搜索</title></head><svg><title>"
                          "百度安全验证</title></svg>")),
         PageOutcome::Harvested},
    };
    int page = 0;
    bool checked = true;  // the first page visits the home page anyway
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        service_.SetPageReply(++page, c.reply);
        const std::size_t before = service_.Requests().size();
        FakeWindow window;
        EXPECT_EQ(HarvestPage(window, session_, page, "kw", {}, ""), c.outcome);
        const auto requests = service_.Requests();
        ASSERT_GT(requests.size(), before);
        // As in the redirect test: a home visit first exactly when the page before ended in a
        // check.
        EXPECT_EQ(requests[before].Target == "/", checked);
        checked = c.outcome == PageOutcome::VerificationAsked;
        if (checked) {
            EXPECT_EQ(window.RowCount(), 0);
            EXPECT_EQ(window.StatusText(),
                      Gb("第" + std::to_string(page) +
                         "页被百度要求安全验证，已停止获取，请稍后再试，以上共计0个结果!"));
        } else {
            // Two rows from ResultsAfter, the second titled 乙.
            ASSERT_EQ(window.RowCount(), 2);
            EXPECT_EQ(window.Cell(1, ResultColumn::Title), Gb("乙"));
        }
    }
}

// A page longer than the stretch the pattern engine is given at a time: a result that comes again
// after the cut is still the page's one result, listed and counted once, and a result only after the
// cut is read too.
TEST_F(HarvestPageTest, AResultRepeatedAcrossTheStretchCutIsListedOnce) {
    // Two result divs: repeated is written twice, later only once, at the end.
    const std::string repeated = "<div data-tools='{\"title\":\"甲\",\"url\":\"https://a.example/\"}'></div>";
    const std::string later = "<div data-tools='{\"title\":\"乙\",\"url\":\"https://b.example/\"}'></div>";
    std::string body =
        "<html><head><meta charset=\"utf-8\"><title>kw_百度搜索</title></head><body>" + repeated;
    // Padding of a fifth of a stretch, then a whole stretch of spaces, pushes the second copy and
    // later past the first stretch: they start more than 6/5 of kExtractionStretchBytes into the
    // body.
    body += "<p>" + std::string(kExtractionStretchBytes / 5, 'x') + "</p>";
    body.append(kExtractionStretchBytes, ' ');
    body += repeated + later + "</body></html>";
    ASSERT_GT(body.size(), kExtractionStretchBytes + kExtractionStretchBytes / 5);
    service_.SetPageReply(1, PageReply(body));
    EXPECT_EQ(Harvest(), PageOutcome::Harvested);
    ASSERT_EQ(window_.RowCount(), 2);
    EXPECT_EQ(window_.Cell(0, ResultColumn::Link), "https://a.example/");
    EXPECT_EQ(window_.Cell(1, ResultColumn::Link), "https://b.example/");
    // Two: the second copy counts no more than a repeated link within one stretch does.
    EXPECT_EQ(RunResultCount, 2);
}

// A page past the most the harvest reads fails as a broken read, its results unread, and memory
// stays bounded; a page of results just within it is read as usual.
TEST_F(HarvestPageTest, APageLargerThanTheMostReadFailsWithTheEnginesMessage) {
    // Two results at a known size, so the padding can bring the body to an exact total.
    const std::string results = ResultsAfter("<html><head><meta charset=\"utf-8\"><title>kw</title></head>");
    // The first padding makes the body exactly kMostPageBytes long and it is read; one byte more
    // fails with the engine's message and no rows.
    struct Case {
        std::size_t padding;
        PageOutcome outcome;
        std::string status;  // UTF-8
    } cases[] = {
        {kMostPageBytes - results.size(), PageOutcome::Harvested, "本次获取到2个结果，以上共计2个结果!"},
        {kMostPageBytes - results.size() + 1, PageOutcome::RequestFailed,
         "第1页获取失败（713 读取数据失败!），以上共计0个结果!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.padding);
        RunResultCount = 0;
        service_.SetPageReply(1, PageReply(results + std::string(c.padding, ' ')));
        FakeWindow window;
        EXPECT_EQ(HarvestPage(window, session_, 1, "kw", {}, ""), c.outcome);
        EXPECT_EQ(window.StatusText(), Gb(c.status));
    }
}

class UnrecognisedAnswerTest : public HarvestPageTest {
protected:
    // Passes the folder the answer is saved into through PressPages as the last argument, and
    // keeps the path the harvest reports in saved_. Pages default to 4.
    PageOutcome HarvestInto(const std::optional<std::filesystem::path>& settingsFolder, FakeWindow& window,
                            int page = 4) {
        PressPages press;
        press.SettingsFolder = settingsFolder;
        const PageOutcome outcome = HarvestPage(window, session_, page, "kw", {}, "", {}, &press);
        saved_ = press.SavedAnswer;
        return outcome;
    }

    // A scratch folder per test, passed as the settings folder.
    testsupport::ScratchFolder scratch_{"unrecognised-answer-test"};
    std::optional<std::filesystem::path> saved_;
};

// An answer that is neither results, nor the nothing-found page, nor a robot check says so, and its
// bytes are kept whole beside config.ini, replacing the one kept before.
TEST_F(UnrecognisedAnswerTest, AnAnswerThatIsNoResultPageIsSavedWhole) {
    // The last case's bytes are built with length 8, so the zero byte and the bytes after it stay
    // in the body; a C-string constructor would stop at the zero.
    struct Case {
        std::string name;
        Reply reply;
    } cases[] = {
        {"a script shell",
         PageReply(
             "<html><head><script>var s=document.createElement('script');s.src='/s?wd=kw&r='+Math.random();"
             "location.reload();</script></head><body></body></html>")},
        {"an empty body", PageReply("")},
        {"a page of an unknown shape with the style of result pages",
         PageReply(
             "<html><head><meta charset=\"utf-8\"><title>kw_百度搜索</title><style>.content_none{padding:0}"
             "</style></head><body><div id=\"content_left\"><div class=\"new-shape\">结果</div></div></body>"
             "</html>")},
        {"bytes in GBK without a charset, a zero byte inside",
         PageReply(Gb("<html><body>未知的页面</body></html>") + std::string("\0\xFF\xFE tail", 8),
                   "text/html")},
    };
    const std::filesystem::path file = scratch_.Path() / "unrecognised-page.html";
    // The file is first filled with 5000 bytes, longer than any answer here, so a save that
    // overwrote without truncating would leave a tail and fail the byte comparison.
    std::ofstream(file, std::ios::binary) << std::string(5000, 'o');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service_.SetPageReply(4, c.reply);
        FakeWindow window;
        RunResultCount = 0;
        EXPECT_EQ(HarvestInto(scratch_.Path(), window), PageOutcome::NotAResultPage);
        EXPECT_EQ(window.StatusText(), Gb("第4页不是结果页，已停止获取，以上共计0个结果!"));
        EXPECT_EQ(window.RowCount(), 0);
        EXPECT_EQ(RunResultCount, 0);
        EXPECT_EQ(saved_, file);
        EXPECT_EQ(testsupport::FileBytes(file), c.reply.Body);
    }
}

// Where config.ini's folder cannot take the file, or there is none, the user's temporary folder
// does, the file readable by the user alone there.
TEST_F(UnrecognisedAnswerTest, WithoutAFolderThatTakesItTheAnswerGoesToTheTemporaryFolder) {
    const std::filesystem::path temporary = scratch_.Path() / "tmp";
    std::filesystem::create_directories(temporary);
    // Points the user's temporary folder at tmp for this test's scope.
    testsupport::TemporaryFolderSetting setting(temporary);
    service_.SetPageReply(4, PageReply("<html><script>location.reload()</script></html>"));
    const std::filesystem::path file = temporary / "unrecognised-page.html";
    for (const std::optional<std::filesystem::path>& folder :
         {std::optional<std::filesystem::path>(scratch_.Path() / "missing"),
          std::optional<std::filesystem::path>()}) {
        // Removed first, so each case checks a file it wrote itself.
        std::filesystem::remove(file);
        FakeWindow window;
        EXPECT_EQ(HarvestInto(folder, window), PageOutcome::NotAResultPage);
        EXPECT_EQ(saved_, file);
        EXPECT_EQ(testsupport::FileBytes(file), "<html><script>location.reload()</script></html>");
        // Only the owner may read or write the saved file: its permission bits are 0600.
        struct stat status {};
        ASSERT_EQ(::stat(file.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0600u);
    }
    // The missing settings folder is not created by the fallback.
    EXPECT_FALSE(std::filesystem::exists(scratch_.Path() / "missing"));
}

// The nothing-found page, new or old, is a page of 0 results as before, and nothing is saved.
TEST_F(UnrecognisedAnswerTest, TheNothingFoundPageIsAPageOfNoResults) {
    // Page 4 is the service's page of no results; page 5, set next, is an older nothing-found page
    // passed through Gb, with a gbk meta charset.
    service_.SetResults([](int page) {
        return page == 4 ? std::vector<FakeResult>{} : std::vector<FakeResult>{{"x", "https://x.example/"}};
    });
    service_.SetPageReply(5,
                          PageReply(Gb("<html><head><meta charset=\"gbk\"></head><body><p>很抱歉，没有找到与"
                                       "“<em>kw</em>”相关的网页。</p></body></html>"),
                                    "text/html"));
    for (int page : {4, 5}) {
        FakeWindow window;
        RunResultCount = 0;
        EXPECT_EQ(HarvestInto(scratch_.Path(), window, page), PageOutcome::NoResults);
        EXPECT_EQ(window.StatusText(), Gb("本次获取到0个结果，以上共计0个结果!"));
    }
    // Neither page leaves a saved answer in the settings folder.
    EXPECT_FALSE(std::filesystem::exists(scratch_.Path() / "unrecognised-page.html"));
}

// Without title and link pairs the result containers give the results, ads and cards that lead
// nowhere left out; from there they go the way pairs go: counted, once per link, blacklisted.
TEST_F(HarvestPageTest, APageOfResultCardsGivesItsResults) {
    // The fourth result repeats the first link, and the second holds the keyword.
    const std::vector<FakeResult> results = {
        {"31省区市 新增确诊病例", "https://news.example.org/a?x=1&y=2"},
        {"广告 含垃圾的标题", "https://spam.example/"},
        {"AT&T <财报> 发布", "https://www.example.com/att"},
        {"重复 的链接", "https://news.example.org/a?x=1&y=2"},
    };
    service_.SetPageShape(FakeSearchService::PageShape::ResultCards);
    service_.SetResults([results](int) { return results; });
    const std::string page =
        FakeSearchService::ResultPage(results, FakeSearchService::PageShape::ResultCards);
    // This shape has no title and url pairs, only cards carrying the address in mu.
    EXPECT_EQ(page.find("\"title\":"), std::string::npos);
    EXPECT_NE(page.find("mu=\"https://news.example.org/a?x=1&amp;y=2\""), std::string::npos);

    EXPECT_EQ(Harvest(1, {Gb("垃圾")}), PageOutcome::Harvested);
    // First, second and third count; the repeat does not. The rows are the first and third, the
    // third numbered 2.
    EXPECT_EQ(RunResultCount, 3);
    ASSERT_EQ(window_.RowCount(), 2);
    EXPECT_EQ(window_.Cell(0, ResultColumn::Title), Gb("31省区市 新增确诊病例"));
    EXPECT_EQ(window_.Cell(0, ResultColumn::Link), "https://news.example.org/a?x=1&y=2");
    EXPECT_EQ(window_.Cell(1, ResultColumn::Number), "2");
    EXPECT_EQ(window_.Cell(1, ResultColumn::Title), Gb("AT&T <财报> 发布"));
    EXPECT_EQ(window_.Cell(1, ResultColumn::Link), "https://www.example.com/att");
    EXPECT_EQ(service_.LinkRequestCount(), 0);
    EXPECT_EQ(window_.StatusText(), Gb("本次获取到3个结果，以上共计2个结果!"));
}

// Icon-font characters, zero-width characters and bidirectional controls leave the titles of every
// page shape; the blacklist sees the title the user reads.
TEST_F(HarvestPageTest, MarksThatAreNotTextLeaveTitlesOnEveryShape) {
    using Shape = FakeSearchService::PageShape;
    // Titles with icon-font private-use characters, zero-width characters, bidirectional controls
    // and a byte-order mark.
    const std::vector<FakeResult> results = {
        {"\uE687官方\u200B网站", "https://a.example/"},
        {"\u202E反向\u202C \u2066隔离\u2069\u200E\uFEFF", "https://b.example/"},
        {"零\u2060宽\u200C连\u200D接", "https://c.example/"},
    };
    // Four shapes; character references are left out of this loop.
    for (Shape shape :
         {Shape::PlainCharacters, Shape::UnicodeEscapes, Shape::EmbeddedData, Shape::ResultCards}) {
        SCOPED_TRACE(static_cast<int>(shape));
        service_.SetPageShape(shape);
        service_.SetResults([results](int) { return results; });
        FakeWindow window;
        // The third title becomes 零宽连接 once its zero-width characters go, so 零宽 drops it.
        HarvestPage(window, session_, 1, "kw", {Gb("零宽")}, "");
        ASSERT_EQ(window.RowCount(), 2);
        EXPECT_EQ(window.Cell(0, ResultColumn::Title), Gb("官方网站"));
        // The controls around 反向 and 隔离 go; the space between them stays.
        EXPECT_EQ(window.Cell(1, ResultColumn::Title), Gb("反向 隔离"));
    }
}

// The pattern runs over a large page a megabyte at a time; a result written again past the cut is
// still the same result.
TEST_F(HarvestPageTest, AResultRepeatedAcrossTheMegabyteCutIsListedOnce) {
    // repeated comes first and third, around a 600 KiB filler, then last.
    const FakeResult repeated{"重复的结果", "https://repeat.example/"};
    const std::vector<FakeResult> results = {
        repeated,
        {std::string(600 * 1024, 'x'), "https://filler.example/"},
        repeated,
        {"最后", "https://last.example/"},
    };
    const std::string page = FakeSearchService::ResultPage(results);
    // About 1.2 MB, the title of the filler written twice, and the repeat past the first megabyte.
    ASSERT_GT(page.size(), 1150u * 1024);
    ASSERT_LT(page.size(), 1300u * 1024);
    // The last mention of repeat.example lies past the first 1 MiB, 1 << 20 bytes, so the repeat
    // is read in a later stretch.
    ASSERT_GT(page.rfind("repeat.example"), std::size_t{1} << 20);
    service_.SetResults([results](int) { return results; });
    EXPECT_EQ(Harvest(), PageOutcome::Harvested);
    // 3: repeated once, the filler and last; the second copy neither counts nor lists.
    EXPECT_EQ(RunResultCount, 3);
    ASSERT_EQ(window_.RowCount(), 3);
    EXPECT_EQ(window_.Cell(0, ResultColumn::Title), Gb("重复的结果"));
    EXPECT_EQ(window_.Cell(2, ResultColumn::Title), Gb("最后"));
}

}  // namespace

}  // namespace search
