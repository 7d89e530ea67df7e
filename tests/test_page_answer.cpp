// Telling a result page from a failed request and from the service's verification page.
#include "search/page_answer.h"

#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "tests/support/program_text.h"

namespace search {
using testsupport::Gb;

TEST(PageAnswer, ClassifiesByStatusRedirectAndTitle) {
    using web::RequestFailure;
    struct Case {
        std::string text;
        RequestFailure failure;
        int httpStatus;
        std::string redirectLocation;
        PageAnswer answer;
    } cases[] = {
        {"<html>results</html>", RequestFailure::None, 200, "", PageAnswer::Page},
        {"", RequestFailure::None, 204, "", PageAnswer::Page},
        {"", RequestFailure::Send, 0, "", PageAnswer::Failed},
        {"", RequestFailure::Receive, 0, "", PageAnswer::Failed},
        {"", RequestFailure::CertificateFlags, 0, "", PageAnswer::Failed},
        {"", RequestFailure::None, 0, "", PageAnswer::Failed},
        {"<html>oops</html>", RequestFailure::None, 500, "", PageAnswer::Failed},
        {"", RequestFailure::None, 404, "", PageAnswer::Failed},
        {"", RequestFailure::None, 199, "", PageAnswer::Failed},
        {"", RequestFailure::None, 300, "", PageAnswer::Failed},
        {"", RequestFailure::None, 302, "http://www.baidu.com/elsewhere", PageAnswer::Failed},
        {"", RequestFailure::None, 302, "https://wappass.baidu.com/static/captcha/tuxing.html?ak=1",
         PageAnswer::Verification},
        {"", RequestFailure::Send, 0, "https://WAPPASS.baidu.com/x", PageAnswer::Verification},
        {Gb("<html><head><TITLE> 百度安全验证 </TITLE></head></html>"), RequestFailure::None, 200, "",
         PageAnswer::Verification},
        {Gb("<title>百度安全验证以外</title>"), RequestFailure::None, 200, "", PageAnswer::Page},
        {Gb("<title>x</title><p>百度安全验证</p>"), RequestFailure::None, 200, "", PageAnswer::Page},
    };
    for (const auto& c : cases) {
        web::WebRequestOutputs outputs;
        outputs.Failure = c.failure;
        outputs.HttpStatus = c.httpStatus;
        // The text is the server's to write and decides nothing.
        outputs.StatusText = c.httpStatus == 0 ? "" : "200 OK";
        outputs.RedirectLocation = c.redirectLocation;
        EXPECT_EQ(ClassifyPageAnswer(c.text, outputs), c.answer) << c.httpStatus << " " << c.redirectLocation;
    }
}

// The captcha site is recognised by the host of any address the request went to, whatever the
// scheme, port, path or letter case; an address that only names it elsewhere is not the site.
TEST(PageAnswer, AHopThroughTheCaptchaSiteIsAVerification) {
    struct Case {
        std::vector<std::string> visited;
        std::string redirectLocation;
        PageAnswer answer;
    } cases[] = {
        {{"https://www.baidu.com/s?wd=kw", "https://wappass.baidu.com/static/captcha/tuxing_v2.html?ak=1",
          "https://www.baidu.com/landing"},
         "",
         PageAnswer::Verification},
        {{"https://www.baidu.com/s?wd=kw", "http://WAPPASS.Baidu.com:80/"}, "", PageAnswer::Verification},
        {{"https://www.baidu.com/s?wd=kw", "https://user@wappass.baidu.com./x"},
         "",
         PageAnswer::Verification},
        {{"https://www.baidu.com/s?wd=kw"}, "https://wappass.baidu.com", PageAnswer::Verification},
        // Without a path, the query or fragment ends the host.
        {{"https://www.baidu.com/s?wd=kw",
          "https://wappass.baidu.com?ak=c27bbc89&backurl=https://www.baidu.com/s"},
         "",
         PageAnswer::Verification},
        {{"https://www.baidu.com/s?wd=kw"}, "http://wappass.baidu.com#x/y", PageAnswer::Verification},
        {{"https://www.baidu.com/s?wd=kw&from=wappass.baidu.com"}, "", PageAnswer::Page},
        {{"https://www.baidu.com/landing?u=https://wappass.baidu.com/"}, "", PageAnswer::Page},
        {{"https://wappass.baidu.com.example.org/"}, "", PageAnswer::Page},
        {{"https://notwappass.baidu.com/"}, "", PageAnswer::Page},
        {{"https://www.baidu.com/s"}, "/static/captcha/wappass.baidu.com", PageAnswer::Page},
    };
    for (const auto& c : cases) {
        web::WebRequestOutputs outputs;
        outputs.HttpStatus = 200;
        outputs.VisitedUrls = c.visited;
        outputs.RedirectLocation = c.redirectLocation;
        EXPECT_EQ(ClassifyPageAnswer("<html>results</html>", outputs), c.answer)
            << c.visited.back() << " " << c.redirectLocation;
    }
}

}  // namespace search

namespace search {
namespace {

std::string Utf16Le(std::string_view utf8) {
    const std::u16string units = platform::codepage::TextToUtf16(testsupport::Gb(utf8));
    std::string bytes;
    for (char16_t unit : units) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

constexpr std::string_view kUtf8Header = "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n\r\n";
constexpr std::string_view kPlainHeader = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n";

}  // namespace

// Each answer as the engine hands it over: the bytes as received (here also the page text, as for a
// page whose charset the engine did not decode) and the header block.
TEST(PageAnswer, EveryFormOfTheRobotCheckIsRecognisedAndOnlyThose) {
    struct Case {
        std::string name;
        std::string bytes;
        std::string headers;
        PageAnswer answer;
    } cases[] = {
        {"slider dialog under a neutral title",
         "<html><head><title>百度一下，你就知道</title></head><body><div class=\"passMod_dialog-wrapper\">"
         "<div class='passMod_slide-tip'>拖动左侧滑块使图片为正</div></div></body></html>",
         std::string(kUtf8Header), PageAnswer::Verification},
        {"timeout page under a neutral title",
         "<html><head><title>百度一下，你就知道</title></head><body><div class=\"timeout-title\">网络不给力，"
         "请稍后重试</div><button class=\"btn timeout-button\" type=button>重新加载</button></body></html>",
         std::string(kUtf8Header), PageAnswer::Verification},
        {"location.replace",
         "<html><head><script>location.replace(\"https:\\/\\/wappass.baidu.com\\/static\\/captcha\\/"
         "tuxing.html?"
         "ak=1\")</script></head></html>",
         std::string(kUtf8Header), PageAnswer::Verification},
        {"location.href",
         "<script>\nif(1){ window.location.href = 'http://WAPPASS.baidu.com/x?ak=2'; }</script>",
         std::string(kPlainHeader), PageAnswer::Verification},
        {"window.location, an address without a path",
         "<script>window.location=\"https://wappass.baidu.com?ak=c27bbc89&backurl=https://www.baidu.com/s\""
         "</script>",
         std::string(kPlainHeader), PageAnswer::Verification},
        {"meta refresh",
         "<html><head><meta http-equiv=\"Refresh\" content=\"0; URL=https://wappass.baidu.com/static/captcha/"
         "tuxing.html?ak=1&amp;backurl=x\"></head></html>",
         std::string(kPlainHeader), PageAnswer::Verification},
        {"title, charset only in the header",
         "<html><head><title>百度安全验证</title></head><body></body></html>", std::string(kUtf8Header),
         PageAnswer::Verification},
        {"title, UTF-16 named only in the header",
         Utf16Le("<html><head><title>百度安全验证</title></head></html>"),
         "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=\"UTF-16LE\"\r\n\r\n",
         PageAnswer::Verification},
        {"title, header over meta",
         "<html><head><meta charset=\"gbk\"><title>百度安全验证</title></head></html>",
         std::string(kUtf8Header), PageAnswer::Verification},
        {"title, only a UTF-8 byte-order mark",
         "\xEF\xBB\xBF<html><head><title>百度安全验证</title></head></html>", std::string(kPlainHeader),
         PageAnswer::Verification},
        {"title, only a UTF-16 byte-order mark",
         "\xFF\xFE" + Utf16Le("<html><title>百度安全验证</title></html>"), std::string(kPlainHeader),
         PageAnswer::Verification},
        {"title, GBK named by a meta tag",
         Gb("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
            "charset=gbk\"><title>百度安全验证"
            "</title></head></html>"),
         std::string(kPlainHeader), PageAnswer::Verification},
        {"title between no-break and full-width spaces",
         "<html><head><title>\n &nbsp;　百度安全验证&#12288;&nbsp;\t</title></head></html>",
         std::string(kUtf8Header), PageAnswer::Verification},
        {"the title in a script before the page's own",
         "<html><head><script>var t = '<title>百度安全验证</title>'; document.title = t;</script>"
         "<title>kw_百度搜索</title></head><body></body></html>",
         std::string(kUtf8Header), PageAnswer::Page},
        {"the title in a comment",
         "<html><head><!-- <title>百度安全验证</title> --><title>kw_百度搜索</title>",
         std::string(kUtf8Header), PageAnswer::Page},
        {"the title after an empty SVG image", "<html><svg width=1 /><title>百度安全验证</title></html>",
         std::string(kUtf8Header), PageAnswer::Verification},
        {"the title of an SVG image", "<html><svg><title>百度安全验证</title></svg><title>kw</title></html>",
         std::string(kUtf8Header), PageAnswer::Page},
        {"the words in a result and a title after the body's start",
         "<html><head><title>kw_百度搜索</title></head><body><h3>如何通过百度安全验证</h3>"
         "<title>百度安全验证</title></body></html>",
         std::string(kUtf8Header), PageAnswer::Page},
        {"a dialog class named only in a script",
         "<title>kw</title><script>var c = \"passMod_slide\"; var b = 'timeout-button';</script>",
         std::string(kUtf8Header), PageAnswer::Page},
        {"a script sending elsewhere, the captcha host in its query",
         "<script>location.replace(\"https://www.baidu.com/s?from=https://wappass.baidu.com/\");"
         "mylocation = \"https://wappass.baidu.com/\";</script>",
         std::string(kUtf8Header), PageAnswer::Page},
        {"a redirect to the captcha site inside a comment",
         "<!-- <script>location.href=\"https://wappass.baidu.com/x\"</script>"
         "<meta http-equiv=refresh content=\"0;url=https://wappass.baidu.com/\"> --><title>kw</title>",
         std::string(kUtf8Header), PageAnswer::Page},
        {"a meta refresh to the service itself",
         "<meta http-equiv=\"refresh\" content=\"0;url=https://www.baidu.com/?wappass.baidu.com\">",
         std::string(kUtf8Header), PageAnswer::Page},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        web::WebRequestOutputs outputs;
        outputs.HttpStatus = 200;
        outputs.ResponseHeaders = c.headers;
        outputs.ResponseBytes = c.bytes;
        EXPECT_EQ(ClassifyPageAnswer(c.bytes, outputs), c.answer);
    }
}

TEST(PageAnswer, TellsTheNothingFoundPageByItsMarks) {
    struct Case {
        std::string page;
        bool noResults;
    } cases[] = {
        {"<div id=\"content_left\"><div class=\"nors\"><p>x</p></div></div>", true},
        {"<DIV CLASS='c nors'>", true},
        {Gb("<p>抱歉，未找到相关结果。</p>"), true},
        {Gb("<p>很抱歉，没有找到与“kw”相关的网页。</p>"), true},
        {"<p>抱歉，未找到相关结果。</p>", true},  // a page left in UTF-8
        {"<style>.content_none{padding:45px 0 25px 121px}</style><div class=\"content_none\"></div>", false},
        {"<script>var c = '<div class=\"nors\">';</script><div class=\"nors-tip\"></div>", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsNoResultsPage(c.page), c.noResults) << c.page;
    }
}

}  // namespace search
